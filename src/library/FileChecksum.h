#pragma once

#include <QString>

// The sampled checksum by which the tools recognise equal song files: the sum of the byte
// values of 17 blocks of 100 bytes at offsets 0, 1000, ... 16000. Bytes past the end of the
// file count as 0, so only files compared by this same function may be compared.
inline constexpr int ChecksumBlocks = 17;
inline constexpr int ChecksumBlockSize = 100;
inline constexpr int ChecksumBlockStep = 1000;
inline constexpr int ChecksumSpan = (ChecksumBlocks - 1) * ChecksumBlockStep + ChecksumBlockSize;

// 0 for a missing or unreadable file.
qint32 FileChecksum(const QString &path);

// The same sum; false, with `sum` 0, when the file is missing or cannot be read.
bool FileChecksum(const QString &path, qint32 &sum);

#pragma once

#include <QImage>

#include <cstdint>

// The camera side of a capture: the newest picture and a serial that changes with each new
// one. May be called from the capture's own thread.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // False when the camera is gone.
    virtual bool newestFrame(QImage &image, std::uint64_t &serial) = 0;
};

#pragma once

#include <QVariant>

#include <vector>

// Which song of a duplicate group is proposed for keeping: the one with the longest name and
// author together, preferring authors of three characters or more over shorter ones, and once
// an author with a blank (a full name) was seen, only rows whose author has a blank. Equal
// lengths keep the earlier row. Rows come in IDSongs order; returns the chosen index, the
// first row when none qualifies (every name and author empty or null), -1 for no rows.
struct KeepRow {
    QVariant name;
    QVariant author;
};

int KeepRule(const std::vector<KeepRow> &rows);

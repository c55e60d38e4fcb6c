#pragma once

#include <QPixmap>
#include <QSize>

// The small flag shown beside each language option, drawn as simple stripes.
QPixmap languageFlag(int index, QSize size = QSize(30, 20));

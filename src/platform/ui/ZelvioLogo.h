#pragma once

#include <QPixmap>

// The program's logo: a microphone beside the name, drawn for 96 dots per inch (80 by 48 pixels,
// 21.2 by 12.7 mm on paper).
QPixmap ZelvioLogo();

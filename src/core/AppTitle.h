#pragma once

// The application title: the main window's caption and the title of message boxes.
inline constexpr char AppTitle[] = "Zelvio";

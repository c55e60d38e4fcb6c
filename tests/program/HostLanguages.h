#pragma once

// The six languages a host can choose, by their [SETUP] Language index.
struct HostLanguage {
    int index;
    const char *name;
};
inline constexpr HostLanguage Languages[] = {{0, "English"}, {1, "Italian"}, {2, "Spanish"},
                                             {3, "German"},  {4, "French"},  {5, "Portuguese"}};

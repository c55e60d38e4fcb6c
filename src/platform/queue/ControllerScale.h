#pragma once

// Combines a channel's controller value with its master value, as the mixer and the engine
// both apply it. mode 0 scales v by pct / hi (hi 0 gives 0); any other mode moves v pct
// percent of the way toward hi (pct >= 0) or toward lo (pct < 0). Computed in 32 bits, so
// master ranges wider than a data byte cannot wrap around; the caller clamps the result.
int ScaleValue(int v, int lo, int hi, int pct, int mode);

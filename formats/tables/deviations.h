// How far each main-chain bond and angle of the standard amino acids lies
// from its ideal value (ideal_geometry.csv): per measure, and as the root
// mean square Z-score of each kind per structure.
#pragma once
#include "formats/output_format.h"

namespace tessaline {

// |Z| above this is an outlier.
inline constexpr double kOutlierZ = 4.0;

extern const OutputFormat kDeviationsFormat;
extern const OutputFormat kRmszFormat;

}  // namespace tessaline

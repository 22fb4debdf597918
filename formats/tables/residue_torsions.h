// Backbone and side-chain torsions per residue of each protein chain, as
// CSV: phi, psi, omega (with cis or trans) and chi1 to chi4.
#pragma once
#include "formats/output_format.h"

namespace tessaline {

extern const OutputFormat kResidueTorsionsFormat;

}  // namespace tessaline

#pragma once

namespace kestrabo {

// An authored colour-gradient choice kept with the model builder.
enum class GradientTypes { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

}  // namespace kestrabo

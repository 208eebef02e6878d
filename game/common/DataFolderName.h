#pragma once

namespace kestrabo {

// The game's folder name under the user's data folder and under share/ of
// an installation.
inline constexpr const char* kDataFolderName = "kestrabo";

}  // namespace kestrabo

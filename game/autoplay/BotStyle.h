#pragma once

namespace kestrabo {

// How the bot plays: sure-handed, or with a person's errors and habits.
enum class BotStyle { Exact, Person };

}  // namespace kestrabo

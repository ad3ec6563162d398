#pragma once
// The question both programs ask before a modified document is closed or replaced.

#include <functional>
#include <string>

// Asks "Save changes to <title>?" with Yes, No and Cancel. Yes runs `save` and answers what it
// returns; No answers true (go on without saving); Cancel answers false (stay).
bool OfferToSaveChanges(const std::string& title, const std::function<bool()>& save);

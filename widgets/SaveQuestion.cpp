/*
 * Turns the answer into whether the caller may go on; a save that returns false keeps the document
 * open, as Cancel does.
 */
#include "SaveQuestion.h"

#include "interfaces/framework/Messages.h"

bool OfferToSaveChanges(const std::string& title, const std::function<bool()>& save)
{
    switch (ShowText(0, "Save changes to " + title + "?", MessageIcon::Warning, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return save();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

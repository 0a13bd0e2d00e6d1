/*
 * Takes a destroyed popup off its database's list of shown popups.
 */
#include "engine/ui/Popup.h"

#include "engine/ui/PopupDatabase.h"

void Popup::OnDestroy()
{
    if (mDatabase) mDatabase->Forget(*this);
    mDatabase = nullptr;
}

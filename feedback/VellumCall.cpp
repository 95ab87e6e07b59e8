/*
 * Forwards a button's action to the shared SDK object, keeping no state here.
 */
#include "feedback/VellumCall.h"

#include "sdk/PublisherSdk.h"

namespace scoop {

void VellumCall::CallVellum() { PublisherSdk::Instance().OpenSettingsScreen(); }

}  // namespace scoop

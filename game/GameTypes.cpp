/*
 * Gathers the registration functions of the separate folders behind one start-up call. No values
 * pass between the calls and none comes back: those for analytics and cash fetch the shared
 * engine::TypeRegistry themselves and add their components to it. What this function decides is
 * therefore the sequence. A new folder's function belongs after the ones whose types it names as
 * bases or fields.
 */
#include "game/GameTypes.h"

#include "core/fade/Register.h"
#include "core/pool/Register.h"
#include "core/samples/Register.h"
#include "core/save/Register.h"
#include "core/settings/Register.h"
#include "core/singletons/Register.h"
#include "game/analytics/Register.h"
#include "game/cash/Register.h"
#include "game/levels/Register.h"
#include "game/loading/Register.h"
#include "game/onboarding/Register.h"
#include "game/settings/Register.h"
#include "game/ui/Register.h"
#include "sdk/Register.h"
#include "vehicles/cameras/Register.h"
#include "vehicles/car/Register.h"
#include "vehicles/crane/Register.h"
#include "vehicles/dashboard/Register.h"
#include "vehicles/fire/Register.h"
#include "vehicles/guidance/Register.h"
#include "vehicles/tow/Register.h"
#include "world/behaviours/Register.h"
#include "world/fire/Register.h"
#include "world/objectives/Register.h"
#include "world/passengers/Register.h"
#include "world/splines/Register.h"
#include "world/traffic/Register.h"
#include "world/train/Register.h"

void RegisterGameTypes() {
    RegisterSaveTypes();
    // GameProgressionEvents is registered with SingletonBase as its base, so this call has to stay
    // ahead of RegisterAnalyticsTypes.
    RegisterSingletonTypes();
    RegisterToolkitSettingsTypes();
    RegisterPoolTypes();
    RegisterFadeTypes();
    RegisterSampleTypes();
    RegisterLevelTypes();
    RegisterLoadingTypes();
    RegisterGameUiTypes();
    RegisterCashTypes();
    RegisterOnboardingTypes();
    RegisterSettingsTypes();
    RegisterAnalyticsTypes();
    RegisterCameraTypes();
    RegisterCarTypes();
    RegisterDashboardTypes();
    RegisterGuidanceTypes();
    RegisterObjectiveTypes();
    RegisterCraneTypes();
    RegisterFireTruckTypes();
    RegisterTowTypes();
    RegisterFireTypes();
    RegisterTrafficTypes();
    RegisterPassengerTypes();
    RegisterTrainTypes();
    RegisterSplineHelperTypes();
    RegisterBehaviourTypes();
    RegisterSdkTypes();
}

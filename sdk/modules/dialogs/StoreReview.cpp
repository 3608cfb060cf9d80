/*
 * Runs the store review in two steps: a flow is requested first and launched only when the request
 * reports no error; otherwise the error's name is logged and nothing is launched.
 */
#include "sdk/modules/dialogs/StoreReview.h"

#include "sdk/utilities/SDKLogs.h"

#include "services/review/ReviewService.h"

namespace NimbrilSDK::Modules::Dialogs {

void StoreReview::RateUs() {
    RequestReview();
}

void StoreReview::RequestReview() {
    services::ReviewErrorCode code = services::ReviewService::RequestReviewFlow();
    if (code == services::ReviewErrorCode::NoError) {
        services::ReviewService::LaunchReviewFlow(); // its outcome is the store's
        return;
    }
    Utilites::SDKLogs::ShowError(services::ReviewErrorName(code));
}

} // namespace NimbrilSDK::Modules::Dialogs

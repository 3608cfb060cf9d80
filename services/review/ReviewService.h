// ReviewService: the store's in-app review. There is no store on desktop, so every request
// ends with NoStoreFound; a mobile build puts the store's review flow behind the same call.
#pragma once

namespace services {

enum class ReviewErrorCode { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, NoStoreFound };
const char* ReviewErrorName(ReviewErrorCode code);

class ReviewService {
public:
    /// Asks the store for the review flow; the answer of this platform.
    static ReviewErrorCode RequestReviewFlow();
    /// Starts a flow that RequestReviewFlow granted.
    static ReviewErrorCode LaunchReviewFlow();
    /// Requests made since start (tests).
    static int Requests();
};

} // namespace services

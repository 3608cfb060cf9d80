// SDKLogs: the SDK's log channel. Every line carries the blue "SDK Log : " prefix; the
// settings' SDK-log switch lets all of it through or none of it (read on every call).
#pragma once

#include <string_view>

namespace NimbrilSDK::Utilites {

class SDKLogs {
public:
    static constexpr const char* kPrefix = "<b><color=#22a7f0>SDK Log : </color></b>";

    static void ShowMessage(std::string_view message);
    static void ShowWarning(std::string_view message);
    static void ShowError(std::string_view message);
};

} // namespace NimbrilSDK::Utilites

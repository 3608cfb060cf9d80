// AsyncOperation: a background scene load in progress. progress() runs from 0 to 0.9 while
// the scene is read and checked, stays at 0.9 while allowSceneActivation is false, and
// becomes 1 with isDone() once the scene has replaced the old one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
public:
    /// 0..1; see above.
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    /// False holds the loaded scene at 0.9 until it is set to true. Default true.
    bool allowSceneActivation = true;
    void SetAllowSceneActivation(bool allow) { allowSceneActivation = allow; }
    /// True when the load failed (bad build index, missing or bad scene file); isDone() is
    /// then true as well, the old scene stays, and error() says why.
    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }
    /// Called once on the main thread when the operation is done (also on failure).
    std::function<void(AsyncOperation&)> completed;

    // Engine use (SceneManager).
    void SetProgress(float p) { _progress = p; }
    void Finish();
    void Fail(std::string error);

private:
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    std::string _error;
};

} // namespace engine

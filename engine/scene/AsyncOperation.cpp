#include "engine/scene/AsyncOperation.h"

#include <stdexcept>

namespace Engine {

namespace {
const std::string kEmpty;

class OperationWait : public Wait {
public:
    explicit OperationWait(std::shared_ptr<AsyncOperation::State> s) : state_(std::move(s)) {}
    bool Ready() override { return !state_ || state_->done; }

private:
    std::shared_ptr<AsyncOperation::State> state_;
};
}  // namespace

float AsyncOperation::progress() const { return state_ ? state_->progress : 0.0f; }
bool AsyncOperation::isDone() const { return state_ && state_->done; }
bool AsyncOperation::allowSceneActivation() const { return state_ && state_->allowSceneActivation; }
void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (state_) state_->allowSceneActivation = allow;
}
bool AsyncOperation::failed() const { return state_ && state_->failed; }
const std::string& AsyncOperation::error() const { return state_ ? state_->error : kEmpty; }
const std::string& AsyncOperation::sceneName() const { return state_ ? state_->sceneName : kEmpty; }

Event<AsyncOperation>& AsyncOperation::completed() const {
    if (!state_) throw std::logic_error("AsyncOperation: completed() on an empty operation");
    return state_->completed;
}

std::shared_ptr<Wait> AsyncOperation::MakeWait() const { return std::make_shared<OperationWait>(state_); }

}  // namespace Engine

#pragma once
// Engine messages: SendMessage(objectName, op, text) from any thread queues a call of a named
// operation; on delivery (main thread, the next queue drain) the first live, active object of
// that name (persistent set first, then the scenes in load order) receives it on every live
// component whose type record has the operation. A text argument goes as it is; an int or float
// operation reads the text as a number; an object operation gets null. No such object, or no
// component with the operation, logs an error naming the object and the operation.
#include <string>

namespace Engine {

void SendMessage(std::string objectName, std::string op, std::string text = {});

}  // namespace Engine

#pragma once
// Names of the scene layer for headers that only mention them (pointers, references, Ref<T>
// members); the definitions are in the headers beside this one.
namespace Engine {

class Object;
class Component;
class GameObject;
class Transform;
class Scene;
class World;
class SceneManager;
class AsyncOperation;
class Resources;
enum class LoadMode;
template <class T>
class Ref;

}  // namespace Engine

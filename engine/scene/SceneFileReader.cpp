/*
 * Turns an object-list document into objects and back. Reading takes two passes: ReadList makes
 * objects and components in file order, sending prefab entries through Expand back into ReadList,
 * and queues each component's fields; ReadFields then decodes the queue when all ids are known, so
 * a field may refer to an object further down. The first error ends the read, and ReadObjectList
 * removes what was made, except in a scene, which its caller discards. Writing likewise numbers
 * all objects before it writes any.
 */
#include "engine/scene/SceneFileReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine::SceneData {

using Serial::Json;
using Serial::detail::JsonTypeName;
using Serial::detail::ObjectPathOf;

namespace {

// A member handled in ReadEntry must also be listed here, or entries that use it are rejected as
// unknown.
const std::set<std::string, std::less<>> kObjectMembers = {
    "id", "name", "tag", "layer", "active", "keepAcrossLoads", "parent",
    "position", "rotation", "scale", "components", "prefab", "overrides"};

// First member of a member path: "items[0].target" -> "items".
std::string TopMember(const std::string& path) {
    // A path with neither separator is already a top member and is returned whole.
    const auto end = path.find_first_of(".[");
    return end == std::string::npos ? path : path.substr(0, end);
}

// Holds the state of one read. The ids, the queue and the created objects pile up over nested
// prefab lists, so a Reader is meant for a single Run.
class Reader {
public:
    // Keeps a reference to the options, which must outlive the reader. Without a findType of their
    // own, types come from the main registry.
    explicit Reader(const ReadOptions& options) : opt_(options) {
        findType_ = opt_.findType ? opt_.findType
                                  : [](std::string_view name) { return TypeRegistry::Main().Find(name); };
    }

    // The order is essential: decoding fields before the whole list is read would make references
    // to later objects fail.
    bool Run(const Json& document) {
        // The outermost list has an empty scope, so its ids are stored as written. A template
        // counts as prefab content.
        List top{opt_.label, "", opt_.singleRoot, opt_.target == Target::Template, opt_.parent};
        GameObject* root = nullptr;
        if (!ReadList(document, top, root)) return false;
        return ReadFields();
    }

    const std::string& error() const { return error_; }
    const std::vector<GameObject*>& created() const { return created_; }

private:
    // The rules for one list of entries. The outer document and each expanded prefab have their
    // own, while they share the reader's id table.
    struct List {
        std::string label;  // file the list comes from
        std::string scope;  // id prefix ("" for the outermost list, "<instance id>/" inside a prefab)
        bool singleRoot;
        bool inPrefab;
        // Parent for entries that name none; null makes them roots.
        GameObject* rootParent;
    };
    // Field work put off until all objects exist. The JSON is a copy, because overrides change it
    // while the prefab's document is shared and must stay as loaded.
    struct Pending {
        Component* component;
        GameObject* object;
        std::string type;
        const FieldBinding* binding;
        Json fields;
        std::string label;
        std::string scope;
        std::map<std::string, std::string> memberScope;  // overridden members -> scope of the override
    };

    // Keeps the first message, which is the closest to the cause. It returns false so that callers
    // can fail in one statement.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Every object is made through here and recorded in created_, including those inside prefabs.
    // Cleanup after a failure depends on that record being complete.
    GameObject& Make(const std::string& name, GameObject* parent) {
        GameObject* o = nullptr;
        switch (opt_.target) {
            case Target::Scene: o = &opt_.scene->CreateObject(name, parent); break;
            case Target::Template:
                o = &World::Main().CreateTemplate(name);
                // CreateTemplate takes no parent, so the link is made as a second step.
                if (parent) o->transform().SetParent(&parent->transform());
                break;
            case Target::RunTime: o = &World::Main().CreateObjectDeferred(name, parent); break;
        }
        created_.push_back(o);
        return *o;
    }

    // Entries are read strictly in order, which is what lets a parent be found by the time its
    // children need it. On an empty list, first keeps the caller's value.
    bool ReadList(const Json& doc, const List& list, GameObject*& first) {
        if (!doc.is_object()) return Fail(list.label + ": expected an object, found " + JsonTypeName(doc));
        const Json* objects = nullptr;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") return Fail(list.label + ": unknown member '" + it.key() + "'");
            objects = &it.value();
        }
        if (!objects) return Fail(list.label + ": missing member 'objects'");
        if (!objects->is_array())
            return Fail(list.label + ": objects: expected an array, found " + JsonTypeName(*objects));
        if (list.singleRoot && objects->empty()) return Fail(list.label + ": objects: the list needs its root object");
        for (std::size_t i = 0; i < objects->size(); ++i) {
            GameObject* o = ReadEntry((*objects)[i], i, list);
            if (!o) return false;
            if (i == 0) first = o;
        }
        return true;
    }

    // An absent member is not an error and leaves out untouched, so callers preset it with the
    // value to keep.
    bool ReadText(const Json& e, const char* member, std::string& out, const std::string& where) {
        auto it = e.find(member);
        if (it == e.end()) return true;
        if (!it->is_string())
            return Fail(where + ": " + member + ": expected a text, found " + JsonTypeName(*it));
        out = it->get<std::string>();
        return true;
    }

    // Decodes one value with a fresh context. Pushing the member name makes the codec's error text
    // say which member was wrong.
    template <class V>
    bool ReadCodec(const Json& value, const char* member, V& out, const std::string& where) {
        Serial::ReadContext ctx(Serial::Profile::Scene);
        ctx.Push(member);
        if (!Serial::ReadValue<V>(out, value, ctx)) return Fail(where + ": " + ctx.error());
        return true;
    }

    // Checks the links and ids first, then makes the object and applies the members. A failure
    // after creation returns null but leaves the object in created_ for the cleanup.
    GameObject* ReadEntry(const Json& e, std::size_t index, const List& list) {
        const std::string at = list.label + ": objects[" + std::to_string(index) + "]";
        if (!e.is_object()) {
            Fail(at + ": expected an object, found " + JsonTypeName(e));
            return nullptr;
        }
        const bool isInstance = e.contains("prefab");
        std::string name;
        bool hasName = e.contains("name");
        if (!ReadText(e, "name", name, at)) return nullptr;
        // A prefab instance may omit its name and then keeps the name of the prefab's root.
        if (!hasName && !isInstance) {
            Fail(at + ": missing member 'name'");
            return nullptr;
        }

        // Until the object exists, an unnamed prefab instance goes by its prefab path.
        std::string display = name;
        if (!hasName && isInstance && e["prefab"].is_string()) display = e["prefab"].get<std::string>();
        // Parent: an earlier object of the same list.
        GameObject* parent = list.rootParent;
        std::string parentId;
        if (!ReadText(e, "parent", parentId, at)) return nullptr;
        const bool hasParent = e.contains("parent");
        if (hasParent) {
            // Only objects already made are in the table, so an entry cannot be its own parent and
            // no cycle can form. The scope keeps the search within the list: inside instance "5",
            // parent "2" means "5/2". A parent text may itself hold a slash to reach into an
            // earlier instance.
            auto it = ids_.find(list.scope + parentId);
            if (it == ids_.end()) {
                Fail(list.label + ": object '" + display + "': parent '" + parentId +
                     "' is not an earlier object");
                return nullptr;
            }
            parent = it->second;
        }
        // The object does not exist yet, so its path is put together from the parent's path and
        // the display name.
        std::string where = list.label + ": object '" + (parent ? ObjectPathOf(*parent) + "/" : "") + display + "'";
        // Both checks together give a single-root list exactly one root, at index 0. Expand and
        // template loading take that first object as the result.
        if (list.singleRoot && index == 0 && hasParent) {
            Fail(where + ": parent: the first object is the root and has no parent");
            return nullptr;
        }
        if (list.singleRoot && index > 0 && !hasParent) {
            Fail(where + ": parent: missing; only the first object is a root");
            return nullptr;
        }

        for (auto it = e.begin(); it != e.end(); ++it)
            if (!kObjectMembers.count(it.key())) {
                Fail(where + ": unknown member '" + it.key() + "'");
                return nullptr;
            }
        if (!isInstance && e.contains("overrides")) {
            Fail(where + ": overrides: only a prefab instance has overrides");
            return nullptr;
        }

        auto idIt = e.find("id");
        if (idIt == e.end()) {
            Fail(where + ": missing member 'id'");
            return nullptr;
        }
        // The slash joins an instance id to the ids inside it. If a plain id could be "5/2", it
        // would clash with object "2" of instance "5".
        if (!idIt->is_string() || idIt->get<std::string>().empty() ||
            idIt->get<std::string>().find('/') != std::string::npos) {
            Fail(where + ": id: expected a non-empty text without '/', found " +
                 (idIt->is_string() ? "'" + idIt->get<std::string>() + "'" : JsonTypeName(*idIt)));
            return nullptr;
        }
        const std::string id = list.scope + idIt->get<std::string>();
        // The scoped id is compared, so two instances of one prefab can repeat the same inner ids
        // without conflict.
        if (auto it = ids_.find(id); it != ids_.end()) {
            Fail(where + ": id '" + idIt->get<std::string>() + "' is already used by '" + ObjectPathOf(*it->second) +
                 "'");
            return nullptr;
        }

        GameObject* o = nullptr;
        if (isInstance) {
            o = Expand(e, id, parent, where);
            if (!o) return nullptr;
            // Done before the path is rebuilt, so later errors show the object's final name
            // instead of the prefab path.
            if (hasName) o->SetName(name);
            where = list.label + ": object '" + ObjectPathOf(*o) + "'";
        } else {
            o = &Make(name, parent);
        }
        // For an instance this is a second id for the same object: the root of instance "5"
        // answers to "5" and to its own inner id, such as "5/1".
        ids_[id] = o;

        // Starts from the current tag, so an instance without this member keeps the prefab's. The
        // members below follow the same rule and change the object only when present.
        std::string tag = o->tag();
        if (!ReadText(e, "tag", tag, where)) return nullptr;
        o->SetTag(tag);
        if (auto it = e.find("layer"); it != e.end()) {
            int layer = -1;
            if (it->is_string()) {
                layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0) {
                    Fail(where + ": layer: unknown layer '" + it->get<std::string>() + "'");
                    return nullptr;
                }
            } else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < Layers::kCount) {
                // Narrowed only after the range check on the wide integer, as in the LayerMask
                // codec.
                layer = static_cast<int>(it->get<long long>());
            } else {
                Fail(where + ": layer: expected a layer name, found " + (it->is_number() ? it->dump() : JsonTypeName(*it)));
                return nullptr;
            }
            o->SetLayer(layer);
        }
        if (auto it = e.find("active"); it != e.end()) {
            if (!it->is_boolean()) {
                Fail(where + ": active: expected a boolean, found " + JsonTypeName(*it));
                return nullptr;
            }
            o->SetActive(it->get<bool>());
        }
        // These are local values. On an instance they replace what the prefab gave its root.
        Transform& t = o->transform();
        if (auto it = e.find("position"); it != e.end()) {
            Vector3 v;
            if (!ReadCodec(*it, "position", v, where)) return nullptr;
            t.SetLocalPosition(v);
        }
        if (auto it = e.find("rotation"); it != e.end()) {
            Quaternion q;
            if (!ReadCodec(*it, "rotation", q, where)) return nullptr;
            t.SetLocalRotation(q);
        }
        if (auto it = e.find("scale"); it != e.end()) {
            Vector3 v;
            if (!ReadCodec(*it, "scale", v, where)) return nullptr;
            t.SetLocalScale(v);
        }
        if (auto it = e.find("keepAcrossLoads"); it != e.end()) {
            if (!it->is_boolean()) {
                Fail(where + ": keepAcrossLoads: expected a boolean, found " + JsonTypeName(*it));
                return nullptr;
            }
            if (it->get<bool>()) {
                // Run-time objects, templates and prefab contents are refused even when the value
                // sits on a root, because the mark belongs to the scene being built. A value of
                // false is accepted anywhere.
                if (opt_.target != Target::Scene || list.inPrefab) {
                    Fail(where + ": keepAcrossLoads: only objects of a scene file are kept across loads");
                    return nullptr;
                }
                if (parent) {
                    Fail(where + ": keepAcrossLoads: only a root object is kept across loads");
                    return nullptr;
                }
                opt_.scene->KeepAcrossLoads(*o);
            }
        }
        // On an instance these components are added to those the prefab gave its root, and their
        // references use the outer file's ids. Overrides must follow, since they look for
        // components that already exist.
        if (auto it = e.find("components"); it != e.end())
            if (!ReadComponents(*it, *o, list, where)) return nullptr;
        if (auto it = e.find("overrides"); it != e.end())
            if (!ReadOverrides(*it, *o, id + "/", list, where)) return nullptr;
        return o;
    }

    // A prefab instance: the prefab's objects, read in the instance's id scope.
    GameObject* Expand(const Json& e, const std::string& id, GameObject* parent, const std::string& where) {
        // Each instance is built again from the prefab's document, not copied from the loaded
        // template, so it gets its own objects and ids. Find still loads the prefab first, and its
        // errors are passed on here.
        const Json& p = e["prefab"];
        if (!p.is_string() || p.get<std::string>().empty()) {
            Fail(where + ": prefab: expected a prefab path, found " + JsonTypeName(p));
            return nullptr;
        }
        const Result<const Resources::Entry*> found = Resources::Find("prefabs/" + p.get<std::string>());
        if (!found) {
            Fail(where + ": prefab: " + found.error());
            return nullptr;
        }
        const Resources::Entry* entry = *found;
        sources_.push_back(entry->source);  // kept while the fields are read
        // Instance "5" reads its prefab in scope "5/", and an instance "2" nested inside it uses
        // "5/2/". The label switches to the prefab's file so that errors point there.
        List inner{Resources::FileLabel(entry->path), id + "/", true, true, parent};
        GameObject* root = nullptr;
        if (!ReadList(*entry->source, inner, root)) return nullptr;
        return root;
    }

    // Adds the components at once but only queues their fields. Having every component in place
    // first is what allows references to components and overrides to work.
    bool ReadComponents(const Json& list, GameObject& o, const List& from, const std::string& where) {
        if (!list.is_array()) return Fail(where + ": components: expected an array, found " + JsonTypeName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            const std::string at = where + ": components[" + std::to_string(i) + "]";
            if (!c.is_object()) return Fail(at + ": expected an object, found " + JsonTypeName(c));
            auto typeIt = c.find("type");
            if (typeIt == c.end()) return Fail(at + ": missing member 'type'");
            if (!typeIt->is_string()) return Fail(at + ": type: expected a text, found " + JsonTypeName(*typeIt));
            const std::string type = typeIt->get<std::string>();
            const std::string cwhere = where + ", component '" + type + "'";
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                    return Fail(cwhere + ": unknown member '" + it.key() + "'");
            if (type == "Transform")
                return Fail(cwhere + ": every object has one; give position, rotation and scale on the object");
            // The lookup goes through findType_, so the caller of the read can decide which type
            // names are known.
            const TypeRecord* record = findType_(type);
            if (!record) return Fail(cwhere + ": unknown component type");
            if (!record->createComponent) return Fail(cwhere + ": the type cannot be created here");
            Component* comp = o.AddComponent(*record);
            if (auto it = c.find("enabled"); it != c.end()) {
                if (!it->is_boolean()) return Fail(cwhere + ": enabled: expected a boolean, found " + JsonTypeName(*it));
                comp->SetEnabled(it->get<bool>());
            }
            // A missing "fields" is treated as an empty object. The component is still queued, so
            // a later override has somewhere to put its members.
            Json fields = Json::object();
            if (auto it = c.find("fields"); it != c.end()) {
                if (!it->is_object()) return Fail(cwhere + ": fields: expected an object, found " + JsonTypeName(*it));
                fields = *it;
            }
            const FieldBinding* binding = FieldsOf(*record);
            // With no field table nothing could receive the values, so an empty object passes and
            // any content is an error.
            if (!binding) {
                if (!fields.empty()) return Fail(cwhere + ": fields: the type has no field table");
                continue;
            }
            // Stores an index, not a pointer, because pending_ may move its elements as it grows.
            // The index must be taken before the push.
            pendingOf_[comp] = pending_.size();
            pending_.push_back({comp, &o, type, binding, std::move(fields), from.label, from.scope, {}});
        }
        return true;
    }

    // Works with two scopes: instanceScope finds the target object inside the prefab, and
    // from.scope is where references in the new values are looked up.
    bool ReadOverrides(const Json& list, GameObject& root, const std::string& instanceScope, const List& from,
                       const std::string& where) {
        if (!list.is_array()) return Fail(where + ": overrides: expected an array, found " + JsonTypeName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& ov = list[i];
            const std::string at = where + ": overrides[" + std::to_string(i) + "]";
            if (!ov.is_object()) return Fail(at + ": expected an object, found " + JsonTypeName(ov));
            for (auto it = ov.begin(); it != ov.end(); ++it)
                if (it.key() != "object" && it.key() != "component" && it.key() != "enabled" && it.key() != "fields")
                    return Fail(at + ": unknown member '" + it.key() + "'");
            // Without "object" the override applies to the prefab's root.
            GameObject* target = &root;
            std::string objectId;
            if (!ReadText(ov, "object", objectId, at)) return false;
            if (ov.contains("object")) {
                // With instance "5", object "2" is found as "5/2", and "2/3" reaches into a nested
                // instance.
                auto it = ids_.find(instanceScope + objectId);
                if (it == ids_.end()) return Fail(at + ": object '" + objectId + "' is not in the prefab");
                target = it->second;
            }
            std::string type;
            if (!ReadText(ov, "component", type, at)) return false;
            if (!ov.contains("component")) return Fail(at + ": missing member 'component'");
            Component* comp = target->GetComponentByName(type);
            if (!comp) return Fail(at + ": object '" + ObjectPathOf(*target) + "' has no component '" + type + "'");
            if (auto it = ov.find("enabled"); it != ov.end()) {
                if (!it->is_boolean()) return Fail(at + ": enabled: expected a boolean, found " + JsonTypeName(*it));
                // Applied immediately, unlike fields, since it refers to no other object.
                comp->SetEnabled(it->get<bool>());
            }
            auto fieldsIt = ov.find("fields");
            if (fieldsIt == ov.end()) continue;
            if (!fieldsIt->is_object()) return Fail(at + ": fields: expected an object, found " + JsonTypeName(*fieldsIt));
            // A component missing from the queue has no field table, so only an empty object is
            // accepted for it.
            auto p = pendingOf_.find(comp);
            if (p == pendingOf_.end()) {
                if (!fieldsIt->empty()) return Fail(at + ": fields: the type has no field table");
                continue;
            }
            // Overridden members replace the prefab's; their references use the overriding file's ids.
            Pending& pending = pending_[p->second];
            // Whole top-level members are replaced, never merged: overriding "items" discards the
            // prefab's entire value. If "target" is set to {"ref": "9"} in a scene, it means the
            // scene's "9", not "5/9". Overrides inside a nested prefab are applied during Expand,
            // so those of the outer file come later and win.
            for (auto it = fieldsIt->begin(); it != fieldsIt->end(); ++it) {
                pending.fields[it.key()] = it.value();
                pending.memberScope[it.key()] = from.scope;
            }
            // Errors in this component's fields are reported under the overriding file from now
            // on.
            pending.label = from.label;
        }
        return true;
    }

    // Runs after all overrides are merged, so each component is decoded once from its final
    // values.
    bool ReadFields() {
        for (Pending& p : pending_) {
            Serial::ReadContext ctx(Serial::Profile::Scene);
            ctx.file = p.label;
            ctx.objectPath = ObjectPathOf(*p.object);
            ctx.component = p.type;
            // Captures ctx because the right scope depends on the member being read at that
            // moment. The component name is ignored here, as the Ref codec picks the component
            // from the returned object.
            ctx.resolveRef = [this, &p, &ctx](const std::string& id, const std::string&) -> Object* {
                const std::string* scope = &p.scope;
                if (!p.memberScope.empty()) {
                    auto it = p.memberScope.find(TopMember(ctx.MemberPath()));
                    if (it != p.memberScope.end()) scope = &it->second;
                }
                // Ids of this read come first. The external lookup gets the id as written, without
                // the scope.
                auto it = ids_.find(*scope + id);
                if (it != ids_.end()) return it->second;
                if (opt_.external) return opt_.external(id);
                return nullptr;
            };
            // The binding turns the component into the address its table expects, and the table
            // then decodes the merged members.
            if (!p.binding->table->Read(p.binding->componentFields(*p.component), p.fields, ctx))
                return Fail(p.label + ": object '" + ctx.objectPath + "', component '" + p.type + "': " + ctx.error());
        }
        return true;
    }

    const ReadOptions& opt_;
    std::function<const TypeRecord*(std::string_view)> findType_;
    // Full scoped id to object, for all lists together. An instance's root appears under two ids.
    std::map<std::string, GameObject*, std::less<>> ids_;
    std::vector<Pending> pending_;
    std::map<Component*, std::size_t> pendingOf_;
    // In creation order, so a parent made by this read stands before its children.
    std::vector<GameObject*> created_;
    std::vector<std::shared_ptr<const Json>> sources_;
    std::string error_;
};

// Lists an object before its children, which is the order the reader needs for parents. A dead
// object is skipped along with everything below it.
void CollectAlive(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.alive()) return;
    out.push_back(&o);
    for (const Transform* c : o.transform().children()) CollectAlive(c->gameObject(), out);
}

}  // namespace

// On success returns all created objects, those inside prefabs included, and not just the roots.
Result<std::vector<GameObject*>> ReadObjectList(const Json& document, const ReadOptions& options) {
    Reader reader(options);
    if (reader.Run(document)) return reader.created();
    // Objects made so far go: templates are marked dead, run-time objects are destroyed
    // (they never ran a step); a scene being built is discarded by its caller.
    const auto& made = reader.created();
    // Each template is destroyed individually, whatever its place in the tree.
    if (options.target == Target::Template) {
        for (GameObject* o : made) World::Main().Destroy(*o);
    } else if (options.target == Target::RunTime) {
        // Only the tops of the new trees are destroyed: objects without a parent, or directly
        // under the parent given in the options. The rest hang below one of these.
        for (GameObject* o : made) {
            Transform* p = o->transform().parent();
            if (!p || (options.parent && p == &options.parent->transform())) World::Main().Destroy(*o);
        }
    }
    return Error{reader.error()};
}

// Prefab instances are written out as ordinary objects with all their values, since no "prefab" or
// "overrides" member is produced.
Json WriteObjectList(const std::vector<const GameObject*>& roots, const WriteOptions& options) {
    std::vector<const GameObject*> all;
    for (const GameObject* r : roots) CollectAlive(*r, all);
    std::map<const GameObject*, std::string> ids;
    // All ids are assigned before any field is written, so a reference to a later object already
    // has one. Two roots with one child each become "1" to "4", each child right after its root.
    for (std::size_t i = 0; i < all.size(); ++i) ids[all[i]] = std::to_string(i + 1);

    Serial::WriteContext ctx(Serial::Profile::Scene);
    // An empty answer makes the reference null in the output. That happens for a dead target, or
    // for one outside the written trees that the external callback does not name.
    ctx.refId = [&](const Object* target) -> std::string {
        auto* g = dynamic_cast<const GameObject*>(target);
        if (!g) return {};
        auto it = ids.find(g);
        if (it != ids.end()) return it->second;
        if (options.external && g->alive()) return options.external(*g);
        return {};
    };

    Json list = Json::array();
    for (const GameObject* o : all) {
        // A listed root is written without a parent even if it has one in the world, because that
        // parent may have no id here.
        const bool isRoot = std::find(roots.begin(), roots.end(), o) != roots.end();
        Json e = Json::object();
        e["id"] = ids[o];
        e["name"] = o->name();
        e["tag"] = o->tag();
        const std::string layer = Layers::LayerToName(o->layer());
        // A nameless layer is written as its number, a form the reader accepts too.
        if (layer.empty()) e["layer"] = o->layer();
        else e["layer"] = layer;
        e["active"] = o->activeSelf();
        if (options.markKept && isRoot && o->scene() && o->scene()->isPersistentSet()) e["keepAcrossLoads"] = true;
        if (!isRoot)
            if (const Transform* p = o->transform().parent()) e["parent"] = ids[&p->gameObject()];
        const Transform& t = o->transform();
        e["position"] = Serial::WriteValue(t.localPosition(), ctx);
        e["rotation"] = Serial::WriteValue(t.localRotation(), ctx);
        e["scale"] = Serial::WriteValue(t.localScale(), ctx);
        Json comps = Json::array();
        for (const auto& c : o->components()) {
            // The transform is left out because its values are already on the object, and the
            // reader rejects a component of type "Transform".
            if (!c->alive() || c.get() == &t) continue;
            const TypeRecord& record = c->Record();
            // Gathers the record of each type written, for a caller that asks for them.
            if (options.types) (*options.types)[record.name] = &record;
            Json entry = Json::object();
            entry["type"] = record.name;
            entry["enabled"] = c->enabled();
            const FieldBinding* b = FieldsOf(record);
            // A type without a field table gets an empty object, which passes the reader's check.
            entry["fields"] = b ? b->table->Write(b->componentFields(*c), ctx) : Json::object();
            comps.push_back(std::move(entry));
        }
        e["components"] = std::move(comps);
        list.push_back(std::move(e));
    }
    Json doc = Json::object();
    doc["objects"] = std::move(list);
    return doc;
}

// Turns parser exceptions into an error with a line and column, so none of them leave this
// function.
Result<Json> ParseDocument(std::string_view text, const std::string& label) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte counts the characters read, the failing one included.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < at; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        return Error{label + ": not valid JSON (line " + std::to_string(line) + ", column " +
                     std::to_string(at - lineStart + 1) + ")"};
    } catch (const std::exception&) {
        return Error{label + ": not valid JSON"};
    }
}

// A missing file has its own code, so a caller can tell it from one that exists but cannot be
// opened.
Result<std::string> ReadFileText(const std::string& path, const std::string& label) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Error{label + ": no such file", kNoSuchFile};
    // Binary mode keeps the bytes unchanged, so positions in parse errors match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{label + ": cannot read the file"};
    std::ostringstream s;
    // An empty file gives an empty text here, and the failure shows up in ParseDocument.
    s << in.rdbuf();
    return s.str();
}

}  // namespace Engine::SceneData

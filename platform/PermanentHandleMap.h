#pragma once
#include <mutex>
#include <unordered_map>

// The objects that own their handles (windows, menus): one process-wide map
// per kind, in which a handle has at most one object.
template <class T, class H>
class PermanentHandleMap {
public:
    // False when h has an object already.
    static bool Add(H h, T* object)
    {
        Map& m = Instance();
        std::lock_guard<std::mutex> guard(m.lock);
        return m.map.emplace(h, object).second;
    }

    // Takes h out of the map when object is the one it has.
    static void Remove(H h, const T* object)
    {
        Map& m = Instance();
        std::lock_guard<std::mutex> guard(m.lock);
        auto it = m.map.find(h);
        if (it != m.map.end() && it->second == object) m.map.erase(it);
    }

    // The object of h; null when it has none.
    static T* Find(H h)
    {
        if (!h) return nullptr;
        Map& m = Instance();
        std::lock_guard<std::mutex> guard(m.lock);
        auto it = m.map.find(h);
        return it == m.map.end() ? nullptr : it->second;
    }

private:
    struct Map {
        std::mutex lock;
        std::unordered_map<H, T*> map;
    };

    static Map& Instance()
    {
        static Map map;
        return map;
    }
};

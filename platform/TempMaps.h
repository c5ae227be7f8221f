#pragma once
#include <memory>
#include <unordered_map>

// Wrapper objects handed out for handles that no permanent object owns
// (CWnd::FromHandle, CDC::FromHandle, a DC's previously selected font ...).
// They live in per-thread maps until the thread is idle (CWinThread::OnIdle)
// or ends, so a pointer to one must not be kept across messages. Freeing a
// temporary wrapper only detaches it: the handle itself is never destroyed.

// Runs every registered cleaner of the calling thread.
void DeleteTempMaps();
void RegisterTempMapCleaner(void (*cleaner)());

template <class T, class H>
class TempHandleMap {
public:
    // The temporary wrapper of h, made on first use with attach(T&, H).
    template <class AttachFn>
    static T* Get(H h, AttachFn attach)
    {
        if (!h) return nullptr;
        Holder& holder = Instance();
        auto it = holder.map.find(h);
        if (it != holder.map.end()) return it->second.get();
        auto obj = std::make_unique<T>();
        attach(*obj, h);
        T* raw = obj.get();
        holder.map.emplace(h, std::move(obj));
        return raw;
    }

    static void Clear() { Instance().Clear(); }

private:
    struct Holder {
        std::unordered_map<H, std::unique_ptr<T>> map;
        Holder() { RegisterTempMapCleaner(&TempHandleMap::Clear); }
        ~Holder() { Clear(); }
        void Clear()
        {
            for (auto& entry : map) entry.second->Detach();
            map.clear();
        }
    };

    static Holder& Instance()
    {
        thread_local Holder holder;
        return holder;
    }
};

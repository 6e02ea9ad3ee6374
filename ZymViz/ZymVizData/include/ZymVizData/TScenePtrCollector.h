// TScenePtrCollector: the objects of one family already met in a binary scene stream, by key.
#pragma once

#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/AScenePtrCollector.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace ZymCore
{

template <class P> class TScenePtrCollector;

// A reference is an int32 key, 0 for none. The first time an object is met its key is followed by
// its run-time class-id string and its own Serialize data; later it is the key alone. Keys come from
// the stream's counter, so two objects of one stream never share one. The collector keeps every
// object it met until the stream ends, and an object is filed only after its own data: a reader
// never hands out an object it is still reading, and a writer refuses a reference back to an
// object it is still writing (a cycle) instead of recursing without end.
template <class T> class TScenePtrCollector<std::shared_ptr<T>> : public AScenePtrCollector
{
public:
    void Write(const std::shared_ptr<T>& pointer, ASceneSerializeContext& context)
    {
        int32_t key = 0;
        if (!pointer)
        {
            context.WriteBuffer(&key, sizeof(key));
            return;
        }
        const auto written = m_Keys.find(pointer.get());
        if (written != m_Keys.end())
        {
            key = written->second;
            context.WriteBuffer(&key, sizeof(key));
            return;
        }
        if (m_Writing.count(pointer.get()) != 0)
        {
            context.Fail("Cyclic reference in scene stream");
            context.WriteBuffer(&key, sizeof(key));
            return;
        }
        if (!context.EnterObject())
        {
            context.WriteBuffer(&key, sizeof(key));
            return;
        }
        key = context.Collector().NextKey();
        context.WriteBuffer(&key, sizeof(key));
        context.Write(pointer->GetRuntimeClassId().GetName());
        m_Writing.insert(pointer.get());
        pointer->Serialize(context);
        m_Writing.erase(pointer.get());
        context.LeaveObject();
        m_Keys[pointer.get()] = key;
        m_Objects[key] = pointer;
    }

    // The pointer becomes the object read, or stays empty for a null key, an object that cannot be
    // made or is not a T, and an object whose data fails the stream.
    void Read(std::shared_ptr<T>& pointer, ASceneSerializeContext& context)
    {
        int32_t key = 0;
        context.ReadBuffer(&key, sizeof(key));
        if (key == 0)
            return;
        pointer = Find(key);
        if (pointer)
            return;
        std::wstring className;
        context.Read(className);
        if (context.HasFailed())
            return;
        AObject* object = TSingleton<AClassFactory>::Instance().CreateObject(className);
        AcAssert::Assert(object != nullptr, L"Failed to create object " + className, __FILE__, __LINE__);
        T* typed = dynamic_cast<T*>(object);
        if (!AcAssert::Assert(typed != nullptr, L"Failed to cast object: " + T::GetClassId().GetName(),
                              __FILE__, __LINE__))
        {
            delete object;
            // The object's data has no length and cannot be skipped: nothing after it can be read.
            context.Fail(std::string());
            return;
        }
        std::shared_ptr<T> made(typed);
        if (!context.EnterObject())
            return;
        made->Serialize(context);
        context.LeaveObject();
        if (context.HasFailed())
            return;
        m_Objects[key] = made;
        pointer = made;
    }

    std::shared_ptr<T> Find(int32_t key) const
    {
        const auto found = m_Objects.find(key);
        return found == m_Objects.end() ? std::shared_ptr<T>() : found->second;
    }

private:
    std::map<int32_t, std::shared_ptr<T>> m_Objects;
    std::map<const T*, int32_t> m_Keys;
    std::set<const T*> m_Writing;
};

} // namespace ZymCore

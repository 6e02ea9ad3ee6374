// ASignalEvent<T>: gives the event class T one process-wide signal and its observer operations.
#pragma once

#include <ZymCoreService/AEvent.h>
#include <ZymCoreService/AEventHandle.h>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

namespace ZymCore
{

// T derives from ASignalEvent<T>. Raise() calls every connected observer synchronously, in the
// order of connection, with the event object; observers may change it. The library that
// defines T declares `extern template class ASignalEvent<T>;` in T's header and instantiates
// the template once, so that one signal serves the whole process.
template <class T> class ASignalEvent : public AEvent
{
public:
    typedef boost::signals2::signal<void(T&)> SignalType;
    typedef boost::function<void(T&)> ObserverType;

    ASignalEvent() {}
    ASignalEvent(const ASignalEvent&) {}
    ASignalEvent& operator=(const ASignalEvent&) { return *this; }

    void Raise() override { GetSignal()(static_cast<T&>(*this)); }

    static AEventHandle RegisterObserver(const ObserverType& observer)
    {
        return AEventHandle(GetSignal().connect(observer));
    }

    static void UnregisterObserver(AEventHandle& handle) { handle.Disconnect(); }

    // The class-wide signal, built on first use.
    static SignalType& GetSignal()
    {
        static SignalType s_Signal;
        return s_Signal;
    }
};

} // namespace ZymCore

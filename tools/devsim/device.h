#pragma once
// A device model on the virtual bus. The scenario makes devices with "device KIND [NAME]" and hands each
// the lines of its section; the simulator then offers it every frame of its bus and a tick each pass.
// Kinds so far: "bms" (a device described by a main channel configuration) and "counter" (numbered
// frames for throughput measurements). A bootloader, a flash-history store or a test fixture are further
// kinds: they implement this interface and register in devicefactory.cpp.
#include <string>
#include <vector>

#include "tools/devsim/busframe.h"

// What a device can do on the bus.
class CDeviceBus {
public:
    virtual ~CDeviceBus() {}
    // Puts a frame on the device's bus (through the link faults in force).
    virtual void Send(const BusFrame& frame) = 0;
    // Writes an event line into the frame log (UTF-8).
    virtual void Event(const std::string& text) = 0;
};

class CDevice {
public:
    CDevice(const std::string& kind, const std::string& name) : m_kind(kind), m_name(name) {}
    virtual ~CDevice() {}

    const std::string& Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    int Bus() const { return m_bus; }

    // One line of the device's scenario section, split into words; `folder` is the scenario's folder.
    // False with a message (the caller adds file and line). This base takes "bus CAN1|CAN2".
    virtual bool ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error);
    // After the section: false with a message when something is missing.
    virtual bool Finish(std::string* error) { return true; }

    // A frame seen on the device's bus; `now` is scenario time in seconds.
    virtual void OnFrame(const BusFrame& frame, double now, CDeviceBus& bus) = 0;
    // Called every pass of the simulator (about every millisecond).
    virtual void Tick(double now, CDeviceBus& bus) = 0;

    // A command of this kind of device. False when the words are none of its commands; otherwise
    // `reply` tells the result ("error: ..." on failure). With `check` it only validates the words.
    virtual bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply)
    {
        return false;
    }
    // A line of counters for the stats command.
    virtual std::string Stats() const { return std::string(); }

protected:
    std::string m_kind;
    std::string m_name;
    int m_bus = 0;
};

#pragma once
// A device's bootloader for the firmware upgrade over CAN, set up like a line of "updcfg.txt". It answers
// a request (command 0x5A with its device number, manufacturer bytes and hardware version) with its access
// value asking for packet 1, takes the header (the image length) and the data packets strictly in order,
// and after each packet (and at least once a second) answers with the next packet it needs, so a lost or
// out-of-order packet is asked for again. Once the header's length is complete it checks the image (our
// test images end in a CRC-32 of the rest, little-endian) and answers its end or check-error value; at
// the end command (0x05) it writes the image it stored to the scenario's output file. At its own address
// it also answers the SOC and Epara status requests (0x18F2FA00 | address) with the scenario's values and
// logs the SOC write-backs. Every step is an EV line.
//
// Scenario lines of its section:
//   bus CAN1|CAN2
//   parameters "LINE"         an updcfg.txt parameter line (16 or 17 fields closed by "," or "，")
//   updcfg PATH               or the parameter line of such a file (relative to the scenario)
//   count N                   N devices at the address, each with its own transfer (default 1)
//   output PATH               the image written at the end command (with N > 1: PATH.1 .. PATH.N)
//   soc-address N             address of the SOC and Epara frames (default: the parameters' address)
//   soc SOC QMAX              SOC information it reports (default 0 0)
//   epara V0 .. V12           the 13 Epara values (default 0)
//   after-upgrade soc SOC QMAX | after-upgrade epara V0 .. V12   reported after an end command
// Commands (each `boot [NAME] ...`; unit K picks one of the N devices, default all; at-packet N fires when
// the device is about to take packet N, counted as the tool does: segment × 65536 + number, the header 1):
//   boot lose N [unit K]                       packet N never arrives, once
//   boot bad-check [unit K]                    the check of the next image fails
//   boot error [at-packet N] [unit K]          answers its error value (now, or at packet N)
//   boot reset [for T] [at-packet N] [unit K]  forgets the transfer and is silent for T (default 3s)
//   boot zero at-packet N [unit K]             asks for packet 0 and then answers nothing more
//   boot soc SOC QMAX | boot epara I V         the values it reports from now on
//   boot output PATH                           where the next images are written
#include <cstdint>
#include <string>
#include <vector>

#include "tools/devsim/device.h"

class CBootloaderDevice : public CDevice {
public:
    explicit CBootloaderDevice(const std::string& name);

    bool ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error) override;
    bool Finish(std::string* error) override;
    void OnFrame(const BusFrame& frame, double now, CDeviceBus& bus) override;
    void Tick(double now, CDeviceBus& bus) override;
    bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply) override;
    std::string Stats() const override;

    // The CRC-32 our test images end in (the common one: reflected 0xEDB88320, start and final XOR ~0).
    static uint32_t Crc32(const uint8_t* data, size_t size);

private:
    struct Parameters {
        uint8_t devNo = 0;
        uint8_t manuInfo[4] = {0, 0, 0, 0};
        uint16_t hardVer = 0;
        uint8_t address = 0;
        uint8_t commandPf = 0, commandPs = 0, dataPf = 0, dataPs = 0, ansPf = 0, ansPs = 0;
        uint8_t accessVal = 0, endVal = 0, errVal = 0, checkErrVal = 0;
    };
    enum Phase { IDLE, TRANSFER, DONE, HUNG };
    enum Action { LOSE, ERROR, RESET, ZERO };
    struct Trigger {
        Action action;
        uint32_t packet;
        double duration;
    };
    struct Unit {
        Phase phase = IDLE;
        uint32_t next = 1;  // the packet it needs next (segment × 65536 + number)
        uint32_t length = 0;
        std::vector<uint8_t> image;
        uint8_t status = 0;  // the answer once done: end, check error or error
        bool badCheck = false;
        double lastAnswer = 0;
        double silentUntil = -1;
        std::vector<Trigger> triggers;
        uint64_t packets = 0;
        uint64_t asksAgain = 0;
        int images = 0;
    };
    struct Values {
        uint16_t soc = 0;
        uint32_t qmax = 0;
        uint32_t epara[13] = {};
    };

    bool ParseParameters(const std::string& line, std::string* error);
    void Answer(Unit& unit, int k, uint8_t status, uint16_t packet, double now, CDeviceBus& bus);
    void OnRequest(const BusFrame& frame, double now, CDeviceBus& bus);
    void OnData(Unit& unit, int k, uint16_t packet, const uint8_t* data, double now, CDeviceBus& bus);
    void OnEnd(double now, CDeviceBus& bus);
    void OnSocEpara(const BusFrame& frame, double now, CDeviceBus& bus);
    bool FireTrigger(Unit& unit, int k, double now, CDeviceBus& bus);
    std::string Label(int k) const;
    uint32_t Id(uint8_t pf, uint8_t ps) const;

    Parameters m_p;
    bool m_haveParameters = false;
    int m_socAddress = -1;
    std::string m_output;
    std::vector<Unit> m_units;
    Values m_values, m_afterValues;
    bool m_haveAfterValues = false;
    bool m_afterApplied = false;
};

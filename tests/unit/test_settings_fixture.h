// Settings over a Device whose link is a scripted port: values are set directly, replies queued,
// and the requests the PC wrote are read back one by one.
#pragma once

#include "FakeSerialPort.h"

#include "app/Bytes.h"
#include "device/Device.h"
#include "settings/RecorderSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvel::test {

struct SentRequest {
    uint8_t opcode;
    std::vector<uint8_t> payload;
    bool operator==(const SentRequest&) const = default;
};

inline std::vector<SentRequest> parseRequests(const std::vector<uint8_t>& written) {
    std::vector<SentRequest> requests;
    for (size_t at = 0; at + 6 <= written.size();) {
        const uint32_t length = getLe32(written.data() + at + 2);
        const size_t end = std::min(written.size(), at + 6 + length);
        requests.push_back(
            {written[at + 1],
             {written.begin() + static_cast<long>(at) + 6, written.begin() + static_cast<long>(end)}});
        at = end;
    }
    return requests;
}

// An identity record of the served model with a firmware text, for Device::CheckIdentity.
inline DeviceIdentity identityWithFirmware(const char* firmware) {
    DeviceIdentity identity{};
    const std::string text = std::string("001KRVL2") + firmware;
    std::copy(text.begin(), text.begin() + 16, identity.begin());
    identity[16] = 0xA1; // serial 417
    identity[17] = 0x01;
    return identity;
}

class SettingsFixture : public ::testing::Test {
protected:
    std::shared_ptr<FakePortState> port = std::make_shared<FakePortState>();
    Device device{DeviceConfig{}};
    RecorderSettings settings{device};
    MessageList messages;

    // A valid configuration with every timer off and the link closed.
    void SetUp() override {
        settings.sources().setValues({1, 0x22});
        settings.rate().setRate(16000);
        settings.format().setFormat(FORMAT_PCM16);
        settings.vox().setValues({0, 10});
        settings.gain().setValues({0, 0, GAIN_AUTOMATIC});
        settings.button().setMode(1);
    }

    // Opens the scripted link with the capabilities of a firmware version.
    void openLink(const char* firmware = "V2.10.00") {
        device.attachPort(std::make_unique<FakeSerialPort>(port));
        device.setIdentity(identityWithFirmware(firmware));
        ASSERT_TRUE(device.CheckIdentity());
    }
    // Opens the link and lets the memory state report this many free bytes.
    void openLinkWithFree(uint64_t freeBytes) {
        openLink();
        port->queueReplyHeader(0x67, 16);
        std::vector<uint8_t> reply(16);
        putLe64(reply.data(), uint64_t{8} << 30);
        putLe64(reply.data() + 8, freeBytes);
        port->queue(reply);
        device.ReadMemoryState();
        port->written.clear();
    }

    void queueReply(uint8_t opcode, const std::vector<uint8_t>& data) {
        port->queueReplyHeader(opcode, static_cast<uint32_t>(data.size()));
        port->queue(data);
    }
    std::vector<SentRequest> sent() const { return parseRequests(port->written); }

    std::vector<std::string> validate() {
        settings.ValidationPass(messages);
        std::vector<std::string> texts;
        for (const auto& m : messages.messages())
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace korvel::test

// Where the validation pass writes its messages: the Settings page's message list, or MessageList.
#pragma once

#include <string>
#include <vector>

namespace korvel {

class SettingItem;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void clear() = 0;
    // item: the setting the message concerns, or nullptr.
    virtual void add(const std::string& text, SettingItem* item) = 0;
    virtual bool empty() const = 0;
};

// The message list as plain data.
class MessageList final : public MessageSink {
public:
    struct Message {
        std::string text;
        SettingItem* item = nullptr;
    };

    void clear() override { messages_.clear(); }
    void add(const std::string& text, SettingItem* item) override { messages_.push_back({text, item}); }
    bool empty() const override { return messages_.empty(); }
    const std::vector<Message>& messages() const { return messages_; }

private:
    std::vector<Message> messages_;
};

} // namespace korvel

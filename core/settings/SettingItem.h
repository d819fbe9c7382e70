// One row of the settings: a value mirrored from the recorder, the opcodes that carry it, and how it
// is shown, stepped, edited and checked. The virtual operations are in the recorder settings' slot order.
#pragma once

#include "settings/EditorHost.h"
#include "settings/MenuModel.h"
#include "settings/MessageSink.h"

#include <string>

namespace korvel {

class Device;
class RecorderSettings;

class SettingItem {
public:
    explicit SettingItem(RecorderSettings& owner) : owner_(owner) {}
    virtual ~SettingItem() = default;
    SettingItem(const SettingItem&) = delete;
    SettingItem& operator=(const SettingItem&) = delete;

    bool hasError = false;       // set when a validation message names the item
    SettingItem* next = nullptr; // the next registered item (registry order)

    virtual bool hasEditor() const = 0;
    virtual int menuIndex() const = 0;
    virtual void prepareMenu(MenuModel& menu) const = 0;
    virtual void applyCommand(int commandId) = 0;
    virtual void validate(MessageSink& messages) = 0;
    virtual bool needsTimeRefresh() const { return false; }
    virtual void writeToDevice() = 0;
    virtual void readFromDevice() = 0;
    virtual std::string formatValue() const = 0;
    // The double-click step; items with an editor do nothing.
    virtual void cycleValue() {}
    // DIALOG_CANCEL at once for items without an editor.
    virtual int runEditor(EditorHost&) { return DIALOG_CANCEL; }
    virtual std::string itemName() const = 0;

protected:
    RecorderSettings& settings() const { return owner_; }
    Device& device() const;

private:
    RecorderSettings& owner_;
};

// Appends a printf-style message; with an item it reads "<itemName>: <text>" and marks the item.
void addMessage(MessageSink& messages, SettingItem* item, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace korvel

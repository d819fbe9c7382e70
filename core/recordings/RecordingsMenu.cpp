/*
 * Static tables for the context menu and the toolbar, where a separator is a null text with
 * command 0, and a function giving each command's enabled and checked state from a
 * RecordingsListState snapshot. The toolbar has no Copy, Sign or unroll buttons;
 * recordingsCommandState serves both tables.
 */
#include "recordings/RecordingsMenu.h"

namespace korvel {

namespace {

constexpr MenuEntry MENU[] = {
    {"Grid lines", CMD_GRID_LINES},
    {"Full row select", CMD_FULL_ROW_SELECT},
    {nullptr, 0},
    {"Refresh", CMD_REFRESH},
    {"Up", CMD_UP},
    {nullptr, 0},
    {"Copy", CMD_COPY},
    {"Delete", CMD_DELETE},
    {nullptr, 0},
    {"Sign", CMD_SIGN},
    {"Unroll", CMD_UNROLL},
    {"Unroll and sign", CMD_UNROLL_AND_SIGN},
    {nullptr, 0},
    {"Import...", CMD_IMPORT},
};

constexpr ToolbarButton TOOLBAR[] = {
    {"Grid lines", "Show grid lines", CMD_GRID_LINES},
    {"Full row select", "Full row select", CMD_FULL_ROW_SELECT},
    {nullptr, nullptr, 0},
    {"Refresh", "Refresh", CMD_REFRESH},
    {"Up", "Up", CMD_UP},
    {"Delete", "Delete", CMD_DELETE},
    {nullptr, nullptr, 0},
    {"Import...", "Import new recordings into an archive folder", CMD_IMPORT},
};

} // namespace

std::span<const MenuEntry> recordingsMenu() {
    return MENU;
}

std::span<const ToolbarButton> recordingsToolbar() {
    return TOOLBAR;
}

CommandState recordingsCommandState(int commandId, const RecordingsListState& list) {
    switch (commandId) {
    case CMD_GRID_LINES:
        // The style commands are always enabled, and their checked state mirrors the current
        // style.
        return {true, list.gridLines};
    case CMD_FULL_ROW_SELECT:
        return {true, list.fullRowSelect};
    case CMD_UP:
        return {list.inSubfolder, false};
    case CMD_COPY:
    case CMD_DELETE:
    case CMD_SIGN:
        // Copy, Delete and Sign need at least one selected row.
        return {list.selectedRows > 0, false};
    case CMD_UNROLL:
    case CMD_UNROLL_AND_SIGN:
        return {list.unrollableSelected, false};
    case CMD_IMPORT:
        return {list.volumeAvailable, false};
    default:
        // Refresh, separators (id 0) and unknown ids are enabled and unchecked.
        return {true, false};
    }
}

} // namespace korvel

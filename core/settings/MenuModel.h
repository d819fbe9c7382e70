// What an item's prepareMenu marks in its popup: a check, a greyed entry, or an entry taken away.
// The GUI implements it over a QMenu, the command line over PopupMenuState.
#pragma once

namespace korvel {

class MenuModel {
public:
    virtual ~MenuModel() = default;
    virtual void check(int commandId, bool checked) = 0;
    // Disabled and greyed.
    virtual void grey(int commandId, bool greyed) = 0;
    virtual void remove(int commandId) = 0;
};

} // namespace korvel

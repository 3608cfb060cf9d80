/*
 * Fills in a switch annotation's four colours, both constructors ending in SetColors, which
 * resolves whatever the caller left out.
 */
#include "core/utilities/SwitchAttribute.h"

SwitchAttribute::SwitchAttribute(SwitchAlignment alignment, Text backgroundColorOn, Text backgroundColorOff,
                                 Text switchColorOn, Text switchColorOff, bool rounded)
    : Rounded(rounded), Alignment(alignment) {
    SetColors(backgroundColorOn, backgroundColorOff, switchColorOn, switchColorOff);
}

SwitchAttribute::SwitchAttribute(Text backgroundColorOn, Text backgroundColorOff, Text switchColorOn,
                                 Text switchColorOff, bool rounded)
    : SwitchAttribute(SwitchAlignment::Left, std::move(backgroundColorOn), std::move(backgroundColorOff),
                      std::move(switchColorOn), std::move(switchColorOff), rounded) {}

// Overwrites all four fields on each call; a colour omitted in a later call does not keep its
// earlier value.
void SwitchAttribute::SetColors(const Text& backgroundColorOn, const Text& backgroundColorOff,
                                const Text& switchColorOn, const Text& switchColorOff) {
    BackgroundColorOn = backgroundColorOn.value_or(DefaultBackgroundColorOn);
    BackgroundColorOff = backgroundColorOff.value_or(DefaultBackgroundColorOff);
    // With only an off background "@A" given, the on knob becomes "@A" too; with neither given, it
    // takes DefaultSwitchColorOn.
    SwitchColorOn = switchColorOn ? *switchColorOn : backgroundColorOff.value_or(DefaultSwitchColorOn);
    SwitchColorOff = switchColorOff ? *switchColorOff : backgroundColorOn.value_or(DefaultSwitchColorOff);
}

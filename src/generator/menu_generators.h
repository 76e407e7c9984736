#pragma once

#include "generator/generated_code.h"
#include "generator/menu_settings.h"
#include "model/menu_items.h"

namespace larkspan {

// Pure functions of the item list and a settings record; none can fail.
GeneratedCode GenerateHorizontalMenu(MenuItems items, const HorizontalMenuSettings& settings);
GeneratedCode GenerateVerticalMenu(MenuItems items, const VerticalMenuSettings& settings);
GeneratedCode GenerateComboBoxMenu(MenuItems items, const ComboBoxMenuSettings& settings);

} // namespace larkspan

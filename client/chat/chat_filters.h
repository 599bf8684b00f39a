#pragma once
// The chat's word filters.

namespace CVAClient {

// Loads the filters at start-up (start-up form: nothing to load yet).
void loadChatFilters();

} // namespace CVAClient

#include "client/chat/chat_filters.h"

namespace CVAClient {

void loadChatFilters() {}

} // namespace CVAClient

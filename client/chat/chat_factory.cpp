#include "client/chat/chat_factory.h"

namespace CVAClient::ChatFactory {

void execute(const std::string& line)
{
    static_cast<void>(line);
}

} // namespace CVAClient::ChatFactory

/*
 * Builds the process-wide hub on the first call; C++ makes that initialisation thread-safe.
 */
#include "Helpers/PubSub/Hub.h"

namespace Helpers::PubSub::PubSubExtensions {
Hub& SharedHub()
{
    static Hub hub;
    return hub;
}
} // namespace Helpers::PubSub::PubSubExtensions

/*
 * Flushes the run's store as a frame ends, or does nothing without one.
 */
#include "engine/storage/store_module.hpp"

#include "engine/core/run_context.hpp"
#include "engine/storage/store.hpp"

namespace engine {

void StoreModule::EndFrame(RunContext& run) {
    if (Store* store = run.FindService<Store>())
        store->Flush();
}

}  // namespace engine

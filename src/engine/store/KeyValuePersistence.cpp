#include "engine/store/KeyValuePersistence.h"

std::string KeyValuePersistence::Read(const std::vector<std::string>&, Loaded& loaded) {
    loaded.stored = Load();
    return {};
}

std::string KeyValuePersistence::Commit(const Batch& batch) {
    // Storage without transactions stops at the first refused entry; the store offers the whole
    // batch again later, and every entry of it is idempotent.
    if (batch.removeAll) {
        if (std::string error = RemoveAll(); !error.empty())
            return error;
    }
    for (const Change& change : batch.changes) {
        std::string error = change.value ? Put(change.key, *change.value) : Remove(change.key);
        if (!error.empty())
            return error;
    }
    return {};
}

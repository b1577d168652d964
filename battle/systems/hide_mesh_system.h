#pragma once
#include "battle/systems/request_log.h"

#include <string>
#include <vector>

namespace zq {

// The battle's mesh hiding: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
class HideMeshSystem {
public:
    void CreateHideAction(int actorId, int entryId, const std::vector<std::string>* meshes);
    void StopHideAction(int actorId, int entryId);

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"HideMeshSystem"};
};

} // namespace zq

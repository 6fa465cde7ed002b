// The class that reading creates for each kind's XML element.
#include "DbBezierLine.h"
#include "DbGroupBox.h"
#include "DbImage.h"
#include "DbNote.h"
#include "DbRelationLine.h"
#include "DbRoutineGroupBox.h"
#include "DbShape.h"
#include "DbStamp.h"
#include "DbTableBox.h"
#include "DbViewBox.h"
#include "ERObject.h"

#include <QMutex>
#include <array>

namespace {

// One factory per design-object kind, indexed by the kind's value; kinds not set here stay null
// until registered.
struct TRegistry {
    QMutex Mutex;
    std::array<TDesignObjectFactory, DesignObjectTypeCount> Classes{};

    TRegistry() {
        using enum TDesignObjectType;
        Classes[size_t(dotTable)] = &NewDesignObject<TDbTable>;
        Classes[size_t(dotNote)] = &NewDesignObject<TDbNote>;
        Classes[size_t(dotGroupBox)] = &NewDesignObject<TDbGroupBox>;
        Classes[size_t(dotRelationship)] = &NewDesignObject<TDbRelation>;
        Classes[size_t(dotStamp)] = &NewDesignObject<TDbStamp>;
        Classes[size_t(dotView)] = &NewDesignObject<TDbView>;
        Classes[size_t(dotImage)] = &NewDesignObject<TDbImage>;
        Classes[size_t(dotRoutineGroup)] = &NewDesignObject<TDbRoutineGroup>;
        Classes[size_t(dotBezier)] = &NewDesignObject<TDbBezierLine>;
        Classes[size_t(dotShape)] = &NewDesignObject<TDbShape>;
    }
};

TRegistry& Registry() {
    // A function-local static, built on first use; C++ runs that construction only once even
    // across threads.
    static TRegistry registry;
    return registry;
}

} // namespace

TDesignObjectFactory RegisterDesignObjectClass(TDesignObjectType AType, TDesignObjectFactory AFactory) {
    TRegistry& registry = Registry();
    const QMutexLocker lock(&registry.Mutex);
    // The previous factory comes back, so a caller can put it back in place later.
    return std::exchange(registry.Classes[size_t(AType)], AFactory);
}

TDesignObjectFactory DesignObjectClass(TDesignObjectType AType) {
    TRegistry& registry = Registry();
    const QMutexLocker lock(&registry.Mutex);
    // Null for a kind that has no registered class.
    return registry.Classes[size_t(AType)];
}

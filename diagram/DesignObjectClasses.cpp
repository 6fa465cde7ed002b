// The class that reading creates for each kind's XML element. Each kind starts with its verbatim
// stand-in; the owner of a kind's own class registers it in RegisterStandardDesignObjectClasses.
#include "Annotations.h"
#include "DbRelationLine.h"
#include "DbRoutineGroupBox.h"
#include "DbTableBox.h"
#include "DbViewBox.h"
#include "ERObject.h"

#include <QMutex>
#include <array>

namespace {
template <TDesignObjectType T> std::unique_ptr<TDesignObject> NewVerbatimBox() {
    return std::make_unique<TVerbatimBox>(T);
}

// The kinds' own classes. Add a line here when a kind's class exists, e.g.
//     Classes[size_t(TDesignObjectType::dotTable)] = &NewDesignObject<TDbTable>;
void RegisterStandardDesignObjectClasses(std::array<TDesignObjectFactory, DesignObjectTypeCount>& Classes) {
    Classes[size_t(TDesignObjectType::dotTable)] = &NewDesignObject<TDbTable>;
    Classes[size_t(TDesignObjectType::dotView)] = &NewDesignObject<TDbView>;
    Classes[size_t(TDesignObjectType::dotRelationship)] = &NewDesignObject<TDbRelation>;
    Classes[size_t(TDesignObjectType::dotRoutineGroup)] = &NewDesignObject<TDbRoutineGroup>;
}

struct TRegistry {
    QMutex Mutex;
    std::array<TDesignObjectFactory, DesignObjectTypeCount> Classes{};

    TRegistry() {
        using enum TDesignObjectType;
        Classes[size_t(dotTable)] = &NewVerbatimBox<dotTable>;
        Classes[size_t(dotNote)] = &NewVerbatimBox<dotNote>;
        Classes[size_t(dotGroupBox)] = &NewVerbatimBox<dotGroupBox>;
        Classes[size_t(dotRelationship)] = &NewVerbatimBox<dotRelationship>;
        Classes[size_t(dotStamp)] = &NewVerbatimBox<dotStamp>;
        Classes[size_t(dotView)] = &NewVerbatimBox<dotView>;
        Classes[size_t(dotImage)] = &NewVerbatimBox<dotImage>;
        Classes[size_t(dotRoutineGroup)] = &NewVerbatimBox<dotRoutineGroup>;
        Classes[size_t(dotBezier)] = &NewDesignObject<TVerbatimLine>;
        Classes[size_t(dotShape)] = &NewVerbatimBox<dotShape>;
        RegisterStandardDesignObjectClasses(Classes);
    }
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}
} // namespace

TDesignObjectFactory RegisterDesignObjectClass(TDesignObjectType AType, TDesignObjectFactory AFactory) {
    TRegistry& registry = Registry();
    const QMutexLocker lock(&registry.Mutex);
    return std::exchange(registry.Classes[size_t(AType)], AFactory);
}

TDesignObjectFactory DesignObjectClass(TDesignObjectType AType) {
    TRegistry& registry = Registry();
    const QMutexLocker lock(&registry.Mutex);
    return registry.Classes[size_t(AType)];
}

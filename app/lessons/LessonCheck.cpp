// Comparing the learner's pictures with the reference's, view by view.
#include "app/lessons/LessonCheck.h"

#include <vector>

#include "app/AppState.h"
#include "app/lessons/LessonPictures.h"
#include "app/params/Parameters.h"

namespace {

// Every table value, to be put back after the lesson's own were drawn.
// The animation step is kept beside them: the keys X and x may take it
// beyond the range the table accepts.
struct TableSnapshot {
    std::vector<ParamValue> values;
    double step = 0.0;
};

TableSnapshot TakeTableSnapshot()
{
    TableSnapshot snapshot;
    for (int i = 0; i < NumParameters(); i++) {
        snapshot.values.push_back(ParameterValueAt(i));
    }
    snapshot.step = orbitStep;
    return snapshot;
}

void PutTableBack(const TableSnapshot& snapshot)
{
    for (int i = 0; i < NumParameters(); i++) {
        std::string reason;
        SetParameter(ParameterAt(i).name, snapshot.values[static_cast<std::size_t>(i)], reason);
    }
    orbitStep = snapshot.step;
}

}  // namespace

LessonCheckResult CheckLesson(const Lesson& lesson, const LessonProgramPair& learner,
                              const LessonProgramPair& reference)
{
    const TableSnapshot snapshot = TakeTableSnapshot();
    ApplyLessonSettings(lesson);
    LessonCheckResult result;
    for (LessonView view : lesson.views) {
        const bool gouraud = view == LessonView::gouraud;
        const ScenePicture theirs = DrawScenePicture(learner, gouraud);
        const ScenePicture model = DrawScenePicture(reference, gouraud);
        result.differingPixels += CountDifferingPixels(theirs, model);
        result.pixels += static_cast<long>(model.width) * model.height;
    }
    PutTableBack(snapshot);
    result.passes = result.pixels > 0 && static_cast<double>(result.differingPixels) <=
                                             lesson.tolerance * static_cast<double>(result.pixels);
    return result;
}

std::string LessonResultLine(const LessonCheckResult& result)
{
    if (result.passes) {
        return "matches the shipped shaders\n";
    }
    return std::to_string(result.differingPixels) +
           (result.differingPixels == 1 ? " pixel differs\n" : " pixels differ\n");
}

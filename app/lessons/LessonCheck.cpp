// Comparing the learner's pictures with the reference's, view by view.
#include "app/lessons/LessonCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppState.h"
#include "app/lessons/LessonPictures.h"
#include "app/params/Parameters.h"

namespace {

// Every table value, to be put back after the lesson's own were drawn.
// The animation step is kept beside them: the keys X and x may take it
// beyond the range the table accepts.
struct TableSnapshot {
    // Held in table order: entry i belongs to ParameterAt(i), which PutTableBack relies on.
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
    // Written directly and after the loop, so the saved step stands whatever the table made of its
    // own values.
    orbitStep = snapshot.step;
}

// Keeps `worst` the pixel of the largest channel difference seen so far
// (the first one found, of equals).
void FindWorstPixel(const ScenePicture& theirs, const ScenePicture& model, LessonView view,
                    LessonWorstPixel& worst)
{
    // Pictures of unequal size have no matching pixels, and indexing theirs by the model's size
    // could run past its end; worst then stays as it was.
    if (theirs.width != model.width || theirs.height != model.height ||
        theirs.rgba.size() != model.rgba.size()) {
        return;
    }
    // Four bytes a pixel, of which the first three are compared; alpha is left out.
    for (std::size_t i = 0; i < model.rgba.size(); i += 4) {
        int gap = 0;
        for (std::size_t c = 0; c < 3; c++) {
            gap = std::max(gap, std::abs(theirs.rgba[i + c] - model.rgba[i + c]));
        }
        if (gap > kLessonChannelTolerance && gap > worst.difference) {
            const int pixel = static_cast<int>(i / 4);
            worst.found = true;
            worst.view = view;
            worst.x = pixel % model.width;
            // Rows are counted from the other end here: in a 4 by 3 picture, pixel 9 is column 1
            // of stored row 2, which gives y = 0.
            worst.y = model.height - 1 - pixel / model.width;
            worst.width = model.width;
            worst.height = model.height;
            worst.difference = gap;
        }
    }
}

std::string TwoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

// Draws each view of the lesson with both program pairs under the lesson's settings, adding up the
// differences and keeping one worst pixel across the views. The term is measured before the table
// is put back, so that it is taken under the same settings as the pictures. A return added between
// the snapshot and PutTableBack would leave the lesson's values in the running scene.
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
        FindWorstPixel(theirs, model, view, result.worst);
    }
    // The tolerance is a share of all pixels drawn: at 0.01, 100 differing pixels in 10000 pass
    // and 101 fail. Without the first test a lesson that drew nothing would pass, as 0 <= 0.
    result.passes = result.pixels > 0 && static_cast<double>(result.differingPixels) <=
                                             lesson.tolerance * static_cast<double>(result.pixels);
    if (!result.passes && result.worst.found) {
        const LessonWorstPixel& worst = result.worst;
        // Turns y back into the stored row: with height 3, y = 0 is row 2 again.
        result.term = MeasureDifferingTerm(learner, reference, worst.view == LessonView::gouraud,
                                           worst.x, worst.height - 1 - worst.y);
    }
    PutTableBack(snapshot);
    return result;
}

std::string LessonResultLine(const LessonCheckResult& result)
{
    // Differences within the tolerance go unmentioned.
    if (result.passes) {
        return "matches the shipped shaders\n";
    }
    std::string line = std::to_string(result.differingPixels) +
                       (result.differingPixels == 1 ? " pixel differs" : " pixels differ");
    if (result.term.found) {
        line += "; at this pixel your " + result.term.term + " term is " +
                TwoDecimals(result.term.yours) + ", the model's " + TwoDecimals(result.term.model);
    }
    return line + "\n";
}

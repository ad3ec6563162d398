#pragma once
// The transport bar, docked below the toolbars: the main tempo, the tanpura tempo, the output volume
// and the cursor position, each with spin arrows, and the MIDI input port that recording captures
// from. An edit applies when Enter is pressed in its field, when the field loses the focus and when
// its arrows step it: tempos reach the playing performances at once, the volume the program's output
// gain, a position the composition's cursor.

#include "soundeng/EngineTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class CMainFrame;
class CNumEdit;
class CTimeEdit;
class CVLAudio;
class CVLDoc;
class QComboBox;
struct PlaybackSettings;

class CTransportBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxPorts = 25;

    // `audio` may be null: the composer then runs without sound, and without input ports.
    CTransportBar(CMainFrame& frame, CVLAudio* audio, PlaybackSettings& settings, QWidget* parent = nullptr);

    // Once, after the bar is docked: ranges, the settings' values, and the input ports from the
    // engine (message 42127 when none can be selected).
    void Initialize();
    // The Tempo and Volume commands.
    using Binder = std::function<void(int id, std::function<void()> handler)>;
    void BindCommands(const Binder& bind);

    // The cursor moved and the bar is to show it.
    void ShowPosition(int ticks);
    // Positions are shown in measures of the composition's beats per cycle.
    void SetTimeFormat(int ticksPerMeasure, int ticksPerBeat);

    CNumEdit* MainTempoEdit() const { return m_mainTempo; }
    CNumEdit* TanpuraTempoEdit() const { return m_tanpuraTempo; }
    CNumEdit* VolumeEdit() const { return m_volume; }
    CTimeEdit* PositionEdit() const { return m_position; }
    QComboBox* PortList() const { return m_ports; }
    float AppliedMainTempo() const { return m_mainTempoApplied; }
    float AppliedTanpuraTempo() const { return m_tanpuraTempoApplied; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPortList();
    void SayNoInputPort();
    void ApplyMainTempo();
    void ApplyTanpuraTempo();
    void ApplyVolume();
    void ApplyPosition();
    void OnPortChosen(int index);
    void OnPositionTyped(bool valid);
    // The bar's controls in Tab order.
    std::array<QWidget*, 5> Controls() const;

    CMainFrame& m_frame;
    // The open composition, whose cursor the position moves. Kept from the application's notices
    // rather than asked of the main window, which a field losing the focus may outlive.
    QPointer<CVLDoc> m_document;
    CVLAudio* m_audio;
    PlaybackSettings& m_settings;
    CNumEdit* m_mainTempo;
    CNumEdit* m_tanpuraTempo;
    CNumEdit* m_volume;
    CTimeEdit* m_position;
    QComboBox* m_ports;
    bool m_initialized = false;
    bool m_showingPosition = false;
    float m_mainTempoApplied = 120.0f;
    float m_tanpuraTempoApplied = 120.0f;
    int m_volumeApplied = 0;
    std::array<INFOPORT, kMaxPorts> m_portRecords{};
    int m_numPorts = 0;
};

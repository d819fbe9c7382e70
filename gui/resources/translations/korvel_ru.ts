<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>MainDlg</name>
    <message>
        <source>Manager</source>
        <translation>Manager</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Device I/O error</source>
        <translation>Ошибка ввода-вывода устройства</translation>
    </message>
    <message>
        <source>The recorder is busy, please wait</source>
        <translation>Диктофон занят, подождите</translation>
    </message>
    <message>
        <source>Another instance of the application is already running</source>
        <translation>Другой экземпляр приложения уже запущен</translation>
    </message>
    <message>
        <source>New PIN-code and confirmation mismatch</source>
        <translation>Новый PIN-код и подтверждение не совпадают</translation>
    </message>
    <message>
        <source>Invalid current PIN-code</source>
        <translation>Неверный текущий PIN-код</translation>
    </message>
    <message>
        <source>Korvel digital voice-recorder adjustment software</source>
        <translation>Программа настройки цифрового диктофона Korvel</translation>
    </message>
    <message>
        <source>Version %u.%u.%u</source>
        <translation>Версия %u.%u.%u</translation>
    </message>
    <message>
        <source>No permission to open %s: join the dialout group or install the udev rule from packaging/udev (see README)</source>
        <translation>Нет прав на открытие %s: вступите в группу dialout или установите правило udev из packaging/udev (см. README)</translation>
    </message>
    <message>
        <source>Hashing the data</source>
        <translation>Вычисление хэша данных</translation>
    </message>
    <message>
        <source>Deleting the file(s)</source>
        <translation>Удаление файла(ов)</translation>
    </message>
    <message>
        <source>Digital sign</source>
        <translation>Цифровая подпись</translation>
    </message>
    <message>
        <source>Uroll ring file</source>
        <translation>Развёртка кольцевого файла</translation>
    </message>
    <message>
        <source>Updating Firmware</source>
        <translation>Обновление встроенного ПО</translation>
    </message>
    <message>
        <source>Write Manager</source>
        <translation>Запись Manager на диктофон</translation>
    </message>
    <message>
        <source>Fast Format</source>
        <translation>Быстрое форматирование</translation>
    </message>
    <message>
        <source>Check File</source>
        <translation>Проверка файла</translation>
    </message>
</context>
<context>
    <name>korvel::gui::AboutDlg</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Developed by %1</source>
        <translation>Разработчик: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>korvel::gui::ChangePinDlg</name>
    <message>
        <source>Change PIN-code</source>
        <translation>Смена PIN-кода</translation>
    </message>
    <message>
        <source>Current PIN-code:</source>
        <translation>Текущий PIN-код:</translation>
    </message>
    <message>
        <source>New PIN-code:</source>
        <translation>Новый PIN-код:</translation>
    </message>
    <message>
        <source>Confirmation:</source>
        <translation>Подтверждение:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>korvel::gui::EnterPinDlg</name>
    <message>
        <source>Enter PIN-code</source>
        <translation>Введите PIN-код</translation>
    </message>
    <message>
        <source>PIN-code:</source>
        <translation>PIN-код:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>korvel::gui::ExecuteDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>korvel::gui::MainDlg</name>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>korvel::gui::OverviewPage</name>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
    <message>
        <source>No recorder connected</source>
        <translation>Диктофон не подключён</translation>
    </message>
    <message>
        <source>Recorder connected</source>
        <translation>Диктофон подключён</translation>
    </message>
</context>
<context>
    <name>korvel::gui::RecordingsPage</name>
    <message>
        <source>Recordings</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>No recorder connected</source>
        <translation>Диктофон не подключён</translation>
    </message>
    <message>
        <source>Looking for the recorder&apos;s volume...</source>
        <translation>Поиск тома диктофона...</translation>
    </message>
    <message>
        <source>Volume %1 at %2</source>
        <translation>Том %1: %2</translation>
    </message>
</context>
<context>
    <name>korvel::gui::SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Change PIN</source>
        <translation>Сменить PIN</translation>
    </message>
    <message>
        <source>No recorder connected</source>
        <translation>Диктофон не подключён</translation>
    </message>
    <message>
        <source>Recorder connected</source>
        <translation>Диктофон подключён</translation>
    </message>
</context>
<context>
    <name>korvel::gui::StatusPanel</name>
    <message>
        <source>Memory:</source>
        <translation>Память:</translation>
    </message>
    <message>
        <source>Battery:</source>
        <translation>Батарея:</translation>
    </message>
</context>
</TS>

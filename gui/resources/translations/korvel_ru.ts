<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>DialogButtons</name>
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
    <name>FileJobDialogs</name>
    <message>
        <source>Creating digital sign</source>
        <translation>Создание цифровой подписи</translation>
    </message>
    <message>
        <source>for file</source>
        <translation>для файла</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>unroll to</source>
        <translation>развернуть в</translation>
    </message>
</context>
<context>
    <name>ImportCommand</name>
    <message>
        <source>Import into folder</source>
        <translation>Импорт в папку</translation>
    </message>
    <message>
        <source>Sign the imported recordings too?</source>
        <translation>Подписать импортированные записи?</translation>
    </message>
</context>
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
    <name>OverviewCommands</name>
    <message>
        <source>Key files (*.key)</source>
        <translation>Файлы ключей (*.key)</translation>
    </message>
    <message>
        <source>Audio files (*.wav *.rng)</source>
        <translation>Аудиофайлы (*.wav *.rng)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>RecordingCommands</name>
    <message>
        <source>Audio files (*.wav)</source>
        <translation>Аудиофайлы (*.wav)</translation>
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
    <message>
        <source>Recording settings</source>
        <translation>Параметры записи</translation>
    </message>
    <message>
        <source>Sheduled recording sessions</source>
        <translation>Запись по расписанию</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Прочее</translation>
    </message>
    <message>
        <source>Signal source(s)</source>
        <translation>Источник(и) сигнала</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Частота дискретизации</translation>
    </message>
    <message>
        <source>Recording format</source>
        <translation>Формат записи</translation>
    </message>
    <message>
        <source>VOX recording</source>
        <translation>Запись по голосу (VOX)</translation>
    </message>
    <message>
        <source>Gain control</source>
        <translation>Регулировка усиления</translation>
    </message>
    <message>
        <source>Loop recording</source>
        <translation>Кольцевая запись</translation>
    </message>
    <message>
        <source>Real-time monitoring</source>
        <translation>Прослушивание при записи</translation>
    </message>
    <message>
        <source>Watermarks</source>
        <translation>Водяные знаки</translation>
    </message>
    <message>
        <source>Timer 1</source>
        <translation>Таймер 1</translation>
    </message>
    <message>
        <source>Timer 2</source>
        <translation>Таймер 2</translation>
    </message>
    <message>
        <source>Timer 3</source>
        <translation>Таймер 3</translation>
    </message>
    <message>
        <source>Timer 4</source>
        <translation>Таймер 4</translation>
    </message>
    <message>
        <source>Timer 5</source>
        <translation>Таймер 5</translation>
    </message>
    <message>
        <source>Multi-function button</source>
        <translation>Многофункциональная кнопка</translation>
    </message>
    <message>
        <source>LEDs status</source>
        <translation>Светодиоды</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Моно</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Стерео</translation>
    </message>
    <message>
        <source>No source</source>
        <translation>Нет источника</translation>
    </message>
    <message>
        <source>Internal microphone</source>
        <translation>Встроенный микрофон</translation>
    </message>
    <message>
        <source>External microphone</source>
        <translation>Внешний микрофон</translation>
    </message>
    <message>
        <source>Line input</source>
        <translation>Линейный вход</translation>
    </message>
    <message>
        <source>Setup...</source>
        <translation>Настройка...</translation>
    </message>
    <message>
        <source>8000 Hz</source>
        <translation>8000 Гц</translation>
    </message>
    <message>
        <source>11025 Hz</source>
        <translation>11025 Гц</translation>
    </message>
    <message>
        <source>16000 Hz</source>
        <translation>16000 Гц</translation>
    </message>
    <message>
        <source>22050 Hz</source>
        <translation>22050 Гц</translation>
    </message>
    <message>
        <source>32000 Hz</source>
        <translation>32000 Гц</translation>
    </message>
    <message>
        <source>44100 Hz</source>
        <translation>44100 Гц</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Адаптивная</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручная</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключена</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Стирание</translation>
    </message>
    <message>
        <source>Mono. </source>
        <translation>Моно. </translation>
    </message>
    <message>
        <source>Stereo. </source>
        <translation>Стерео. </translation>
    </message>
    <message>
        <source>Invalid channels number. </source>
        <translation>Неверное число каналов. </translation>
    </message>
    <message>
        <source>Left: %s; Rigth: %s</source>
        <translation>Левый: %s; правый: %s</translation>
    </message>
    <message>
        <source>%u Hz</source>
        <translation>%u Гц</translation>
    </message>
    <message>
        <source>Unknown format</source>
        <translation>Неизвестный формат</translation>
    </message>
    <message>
        <source>On, delay: %u sec.</source>
        <translation>Вкл., задержка: %u с</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматическая</translation>
    </message>
    <message>
        <source>Manual (left channel: %.1f dB, right channel: %.1f dB)</source>
        <translation>Ручная (левый канал: %.1f дБ, правый канал: %.1f дБ)</translation>
    </message>
    <message>
        <source>On (%u hours, %u minutes)</source>
        <translation>Вкл. (%u ч, %u мин)</translation>
    </message>
    <message>
        <source>Unknown state</source>
        <translation>Неизвестное состояние</translation>
    </message>
    <message>
        <source>%x at %X</source>
        <translation>%x в %X</translation>
    </message>
    <message>
        <source>From %x at %X</source>
        <translation>С %x в %X</translation>
    </message>
    <message>
        <source> for %u h %02u m</source>
        <translation> на %u ч %02u мин</translation>
    </message>
    <message>
        <source>, repeat in %u d %u h %02u m</source>
        <translation>, повтор через %u дн %u ч %02u мин</translation>
    </message>
    <message>
        <source>, nearest start </source>
        <translation>, ближайший запуск </translation>
    </message>
    <message>
        <source>, repeat on %s</source>
        <translation>, повтор по дням: %s</translation>
    </message>
    <message>
        <source>mon</source>
        <translation>пн</translation>
    </message>
    <message>
        <source>tue</source>
        <translation>вт</translation>
    </message>
    <message>
        <source>wed</source>
        <translation>ср</translation>
    </message>
    <message>
        <source>thu</source>
        <translation>чт</translation>
    </message>
    <message>
        <source>fri</source>
        <translation>пт</translation>
    </message>
    <message>
        <source>sat</source>
        <translation>сб</translation>
    </message>
    <message>
        <source>sun</source>
        <translation>вс</translation>
    </message>
    <message>
        <source>No errors</source>
        <translation>Ошибок нет</translation>
    </message>
    <message>
        <source>Illegal recording format for selected sampling rate</source>
        <translation>Недопустимый формат записи для выбранной частоты дискретизации</translation>
    </message>
    <message>
        <source>Illegal sampling rate for selected recording format</source>
        <translation>Недопустимая частота дискретизации для выбранного формата записи</translation>
    </message>
    <message>
        <source>Invalid bitrate</source>
        <translation>Неверная частота дискретизации</translation>
    </message>
    <message>
        <source>Invalid channels number</source>
        <translation>Неверное число каналов</translation>
    </message>
    <message>
        <source>Invalid duration</source>
        <translation>Неверная продолжительность</translation>
    </message>
    <message>
        <source>No one signal source</source>
        <translation>Не выбран ни один источник сигнала</translation>
    </message>
    <message>
        <source>Overlapped by timer %u</source>
        <translation>Пересекается с таймером %u</translation>
    </message>
    <message>
        <source>Repeat period less duration</source>
        <translation>Период повтора меньше продолжительности</translation>
    </message>
    <message>
        <source>Start time has already passed</source>
        <translation>Время запуска уже прошло</translation>
    </message>
    <message>
        <source>Under the current recording parameters ring duration can not exceed %u:%02u:%02u</source>
        <translation>При текущих параметрах записи длительность кольца не может превышать %u:%02u:%02u</translation>
    </message>
    <message>
        <source>VOX recording works only on the left channel. Recording with these settings will not occur.</source>
        <translation>Запись по голосу работает только по левому каналу. С этими настройками запись не начнётся.</translation>
    </message>
    <message>
        <source>insufficient free space for this duration</source>
        <translation>недостаточно свободного места для этой продолжительности</translation>
    </message>
    <message>
        <source>insufficient free space</source>
        <translation>недостаточно свободного места</translation>
    </message>
    <message>
        <source>Record level (%.1f dB):</source>
        <translation>Уровень записи (%.1f дБ):</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Заводские настройки</translation>
    </message>
    <message>
        <source>Profile 1</source>
        <translation>Профиль 1</translation>
    </message>
    <message>
        <source>Profile 2</source>
        <translation>Профиль 2</translation>
    </message>
    <message>
        <source>Profile 3</source>
        <translation>Профиль 3</translation>
    </message>
    <message>
        <source>Device time: %c</source>
        <translation>Время устройства: %c</translation>
    </message>
    <message>
        <source> (%s)</source>
        <translation> (%s)</translation>
    </message>
    <message>
        <source>Synchronization in progress</source>
        <translation>Идёт синхронизация</translation>
    </message>
    <message>
        <source>Synchronization error</source>
        <translation>Ошибка синхронизации</translation>
    </message>
    <message>
        <source>User keys container not exists. Create new?</source>
        <translation>Контейнер ключей пользователя не существует. Создать новый?</translation>
    </message>
    <message>
        <source>User key not exists. Create new?</source>
        <translation>Ключ пользователя не существует. Создать новый?</translation>
    </message>
    <message>
        <source>File %s already exists. Overwrite?</source>
        <translation>Файл %s уже существует. Перезаписать?</translation>
    </message>
    <message>
        <source>File %s already exists
Overwrite?</source>
        <translation>Файл %s уже существует
Перезаписать?</translation>
    </message>
    <message>
        <source>Can&apos;t create folder %s
Error code: %u</source>
        <translation>Не удаётся создать папку %s
Код ошибки: %u</translation>
    </message>
    <message>
        <source>Source file is invalid or damaged</source>
        <translation>Исходный файл неверен или повреждён</translation>
    </message>
    <message>
        <source>Signature file name is too long:
%s</source>
        <translation>Слишком длинное имя файла подписи:
%s</translation>
    </message>
    <message>
        <source>Invalid file name or file not exists</source>
        <translation>Неверное имя файла или файл не существует</translation>
    </message>
    <message>
        <source>Invalid size of file:
%s</source>
        <translation>Неверный размер файла:
%s</translation>
    </message>
    <message>
        <source>File is authentic.</source>
        <translation>Файл подлинный.</translation>
    </message>
    <message>
        <source>File has been changed.</source>
        <translation>Файл был изменён.</translation>
    </message>
    <message>
        <source>Error at open (create) file %s</source>
        <translation>Ошибка открытия (создания) файла %s</translation>
    </message>
    <message>
        <source>Error at read file %s</source>
        <translation>Ошибка чтения файла %s</translation>
    </message>
    <message>
        <source>Error at write file %s</source>
        <translation>Ошибка записи файла %s</translation>
    </message>
    <message>
        <source>Error at function reference of cryptographic service provider</source>
        <translation>Ошибка при обращении к функции криптопровайдера</translation>
    </message>
    <message>
        <source>System error</source>
        <translation>Системная ошибка</translation>
    </message>
    <message>
        <source>Error code</source>
        <translation>Код ошибки</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Не обычный файл</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Watermarks not found</source>
        <translation>Водяные знаки не найдены</translation>
    </message>
    <message>
        <source>Begin of record loop</source>
        <translation>Начало кольцевой записи</translation>
    </message>
    <message>
        <source>Continue of record loop</source>
        <translation>Продолжение кольцевой записи</translation>
    </message>
    <message>
        <source>Memory state</source>
        <translation>Состояние памяти</translation>
    </message>
    <message>
        <source>Total memory, KB</source>
        <translation>Всего памяти, КБ</translation>
    </message>
    <message>
        <source>Free memory, KB</source>
        <translation>Свободно памяти, КБ</translation>
    </message>
    <message>
        <source>Used memory, KB</source>
        <translation>Занято памяти, КБ</translation>
    </message>
    <message>
        <source>Maximum record time, h:m:s</source>
        <translation>Максимальное время записи, ч:м:с</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>Full formatting is recomended!</source>
        <translation>Рекомендуется полное форматирование!</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Size, KB</source>
        <translation>Размер, КБ</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Создан</translation>
    </message>
    <message>
        <source>Recording mode</source>
        <translation>Режим записи</translation>
    </message>
    <message>
        <source>Audio summary</source>
        <translation>Формат звука</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Grid lines</source>
        <translation>Линии сетки</translation>
    </message>
    <message>
        <source>Full row select</source>
        <translation>Выделение всей строки</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Подписать</translation>
    </message>
    <message>
        <source>Unroll</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>Unroll and sign</source>
        <translation>Развернуть и подписать</translation>
    </message>
    <message>
        <source>Show grid lines</source>
        <translation>Показывать линии сетки</translation>
    </message>
    <message>
        <source>Do you want to delete selected file(s)?</source>
        <translation>Удалить выбранные файлы?</translation>
    </message>
    <message>
        <source>The name %s cannot be passed to the recorder unchanged, so it is not deleted</source>
        <translation>Имя %s нельзя передать диктофону без изменений, поэтому файл не удалён</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>моно</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>стерео</translation>
    </message>
    <message>
        <source>PCM %d bits</source>
        <translation>PCM %d бит</translation>
    </message>
    <message>
        <source>Start log</source>
        <translation>Начало журнала</translation>
    </message>
    <message>
        <source>Change time</source>
        <translation>Изменение времени</translation>
    </message>
    <message>
        <source>Start record</source>
        <translation>Начало записи</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>Конец записи</translation>
    </message>
    <message>
        <source>PIN changed</source>
        <translation>Изменение PIN-кода</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>Частота дискретизации</translation>
    </message>
    <message>
        <source>Channels number</source>
        <translation>Число каналов</translation>
    </message>
    <message>
        <source>Audio format</source>
        <translation>Формат записи</translation>
    </message>
    <message>
        <source>Voice activity time</source>
        <translation>Время голосовой активации</translation>
    </message>
    <message>
        <source>Voice activity level</source>
        <translation>Порог голосовой активации</translation>
    </message>
    <message>
        <source>Ring duration</source>
        <translation>Длительность кольца</translation>
    </message>
    <message>
        <source>Audio source</source>
        <translation>Источник сигнала</translation>
    </message>
    <message>
        <source>Erase button</source>
        <translation>Кнопка стирания</translation>
    </message>
    <message>
        <source>Through channel</source>
        <translation>Сквозной канал</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Таймер</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>Manager</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Удаление файла</translation>
    </message>
    <message>
        <source>Memory format</source>
        <translation>Форматирование памяти</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Встроенное ПО</translation>
    </message>
    <message>
        <source>Gain level</source>
        <translation>Уровень усиления</translation>
    </message>
    <message>
        <source>Indicator state</source>
        <translation>Индикатор</translation>
    </message>
    <message>
        <source>Play file</source>
        <translation>Воспроизведение файла</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Сохранение профиля</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Загрузка профиля</translation>
    </message>
    <message>
        <source>Start after reset</source>
        <translation>Запуск после сброса</translation>
    </message>
    <message>
        <source>Unknown event</source>
        <translation>Неизвестное событие</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>%s, id %i</source>
        <translation>%s, id %i</translation>
    </message>
    <message>
        <source>record number %u</source>
        <translation>запись номер %u</translation>
    </message>
    <message>
        <source>record number %u, data CRC %04Xh, header CRC %04Xh</source>
        <translation>запись номер %u, CRC данных %04Xh, CRC заголовка %04Xh</translation>
    </message>
    <message>
        <source>on</source>
        <translation>включён</translation>
    </message>
    <message>
        <source>change</source>
        <translation>изменён</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выключен</translation>
    </message>
    <message>
        <source>new serial is %i</source>
        <translation>новый серийный номер %i</translation>
    </message>
    <message>
        <source>new samplerate is %iHz</source>
        <translation>новая частота дискретизации %i Гц</translation>
    </message>
    <message>
        <source>new channels number is %i</source>
        <translation>новое число каналов %i</translation>
    </message>
    <message>
        <source>A-Law</source>
        <translation>A-Law</translation>
    </message>
    <message>
        <source>Mu-Law</source>
        <translation>Mu-Law</translation>
    </message>
    <message>
        <source>PCM-16</source>
        <translation>PCM-16</translation>
    </message>
    <message>
        <source>PCM-24</source>
        <translation>PCM-24</translation>
    </message>
    <message>
        <source>activity time %u s</source>
        <translation>время активации %u с</translation>
    </message>
    <message>
        <source>voice activity off</source>
        <translation>голосовая активация выключена</translation>
    </message>
    <message>
        <source>activity level %u</source>
        <translation>порог активации %u</translation>
    </message>
    <message>
        <source>highlevel</source>
        <translation>высокоуровневое</translation>
    </message>
    <message>
        <source>lowlevel</source>
        <translation>низкоуровневое</translation>
    </message>
    <message>
        <source>default settings</source>
        <translation>заводские настройки</translation>
    </message>
    <message>
        <source>profile 1</source>
        <translation>профиль 1</translation>
    </message>
    <message>
        <source>profile 2</source>
        <translation>профиль 2</translation>
    </message>
    <message>
        <source>profile 3</source>
        <translation>профиль 3</translation>
    </message>
    <message>
        <source>current profile</source>
        <translation>текущий профиль</translation>
    </message>
    <message>
        <source>Log is empty</source>
        <translation>Журнал пуст</translation>
    </message>
    <message>
        <source>Log files (*.txt)|*.txt|</source>
        <translation>Файлы журнала (*.txt)|*.txt|</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Форматирование</translation>
    </message>
    <message>
        <source>Attention! After formatting all records on the device will be lost!</source>
        <translation>Внимание! После форматирования все записи на устройстве будут потеряны!</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Быстрое</translation>
    </message>
    <message>
        <source>Device will be disconnected for one minute. Continue?</source>
        <translation>Устройство будет отключено на одну минуту. Продолжить?</translation>
    </message>
    <message>
        <source>Format complete</source>
        <translation>Форматирование завершено</translation>
    </message>
    <message>
        <source>Firmware updated. Now the device will be rebooted to apply updates.</source>
        <translation>Встроенное ПО обновлено. Сейчас устройство перезагрузится, чтобы применить обновление.</translation>
    </message>
    <message>
        <source>Do you want to write Manager to device?</source>
        <translation>Записать Manager на устройство?</translation>
    </message>
    <message>
        <source>Manager written successfully</source>
        <translation>Manager успешно записан</translation>
    </message>
    <message>
        <source>Firmware files (*.bin)|*.bin|All files (*.*)|*.*|</source>
        <translation>Файлы встроенного ПО (*.bin)|*.bin|Все файлы (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Import recordings</source>
        <translation>Импорт записей</translation>
    </message>
    <message>
        <source>%u of %u files, %.1f of %.1f MB</source>
        <translation>%u из %u файлов, %.1f из %.1f МБ</translation>
    </message>
    <message>
        <source>The copy does not match the recording (did it change meanwhile?)</source>
        <translation>Копия не совпадает с записью (запись изменилась во время копирования?)</translation>
    </message>
    <message>
        <source>No free name for %s</source>
        <translation>Нет свободного имени для %s</translation>
    </message>
    <message>
        <source>Another import into %s is running</source>
        <translation>В %s уже идёт другой импорт</translation>
    </message>
    <message>
        <source>The import index %s is too large</source>
        <translation>Индекс импорта %s слишком велик</translation>
    </message>
    <message>
        <source>Imported: %u, skipped (imported before): %u, failed: %u</source>
        <translation>Импортировано: %u, пропущено (импортированы ранее): %u, с ошибкой: %u</translation>
    </message>
    <message>
        <source>Failed: %s: %s</source>
        <translation>Ошибка: %s: %s</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Импорт...</translation>
    </message>
    <message>
        <source>Import new recordings into an archive folder</source>
        <translation>Импортировать новые записи в папку архива</translation>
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
    <name>korvel::gui::DeviceLogDlg</name>
    <message>
        <source>Filter...</source>
        <translation>Фильтр...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Device events</source>
        <translation>События устройства</translation>
    </message>
</context>
<context>
    <name>korvel::gui::DeviceTimeDlg</name>
    <message>
        <source>Device time setup</source>
        <translation>Установка времени устройства</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>Время устройства</translation>
    </message>
    <message>
        <source>Synchronize with PC</source>
        <translation>Синхронизировать с ПК</translation>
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
    <name>korvel::gui::EventFilterDlg</name>
    <message>
        <source>Event Filter</source>
        <translation>Фильтр событий</translation>
    </message>
    <message>
        <source>Events shown</source>
        <translation>Показываемые события</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ни одного</translation>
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
    <name>korvel::gui::FormatDlg</name>
    <message>
        <source>Format type</source>
        <translation>Тип форматирования</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
</context>
<context>
    <name>korvel::gui::GainDialog</name>
    <message>
        <source>Change both simultaneously</source>
        <translation>Менять оба одновременно</translation>
    </message>
    <message>
        <source>Gain control settings</source>
        <translation>Настройка регулировки усиления</translation>
    </message>
    <message>
        <source>Control type</source>
        <translation>Тип регулировки</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручная</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматическая</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Адаптивная</translation>
    </message>
    <message>
        <source>Left channel</source>
        <translation>Левый канал</translation>
    </message>
    <message>
        <source>Right channel</source>
        <translation>Правый канал</translation>
    </message>
    <message>
        <source>Current signal level:</source>
        <translation>Текущий уровень сигнала:</translation>
    </message>
</context>
<context>
    <name>korvel::gui::LevelMeterView</name>
    <message>
        <source>Lamp on</source>
        <translation>Индикатор горит</translation>
    </message>
    <message>
        <source>Lamp off</source>
        <translation>Индикатор погашен</translation>
    </message>
</context>
<context>
    <name>korvel::gui::LoopDialog</name>
    <message>
        <source>Loop recording</source>
        <translation>Кольцевая запись</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Минуты</translation>
    </message>
    <message>
        <source>Loop length (h:m)</source>
        <translation>Длина кольца (ч:мин)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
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
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
    <message>
        <source>Get public key:</source>
        <translation>Получить открытый ключ:</translation>
    </message>
    <message>
        <source>Get key...</source>
        <translation>Получить ключ...</translation>
    </message>
    <message>
        <source>Verify digital sign:</source>
        <translation>Проверить цифровую подпись:</translation>
    </message>
    <message>
        <source>Verify sign...</source>
        <translation>Проверить подпись...</translation>
    </message>
    <message>
        <source>Check watermarks:</source>
        <translation>Проверить водяные знаки:</translation>
    </message>
    <message>
        <source>Check watermarks...</source>
        <translation>Проверить знаки...</translation>
    </message>
    <message>
        <source>Format device memory:</source>
        <translation>Форматировать память устройства:</translation>
    </message>
    <message>
        <source>Format memory...</source>
        <translation>Форматировать...</translation>
    </message>
    <message>
        <source>Write Manager to device:</source>
        <translation>Записать Manager на устройство:</translation>
    </message>
    <message>
        <source>Write Manager...</source>
        <translation>Записать Manager...</translation>
    </message>
    <message>
        <source>Update internal firmware:</source>
        <translation>Обновить встроенную прошивку:</translation>
    </message>
    <message>
        <source>Update firmware...</source>
        <translation>Обновить прошивку...</translation>
    </message>
    <message>
        <source>Recorder state</source>
        <translation>Состояние диктофона</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
</context>
<context>
    <name>korvel::gui::RecordingsPage</name>
    <message>
        <source>Recordings</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>Recordings toolbar</source>
        <translation>Панель записей</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
</context>
<context>
    <name>korvel::gui::SelectProfileDialog</name>
    <message>
        <source>Select profile</source>
        <translation>Выбор профиля</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Профиль:</translation>
    </message>
</context>
<context>
    <name>korvel::gui::SettingsModel</name>
    <message>
        <source>Has errors</source>
        <translation>Есть ошибки</translation>
    </message>
    <message>
        <source>No errors</source>
        <translation>Ошибок нет</translation>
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
        <source>Save profile...</source>
        <translation>Сохранить профиль...</translation>
    </message>
    <message>
        <source>Load profile...</source>
        <translation>Загрузить профиль...</translation>
    </message>
    <message>
        <source>Device log...</source>
        <translation>Журнал устройства...</translation>
    </message>
    <message>
        <source>Adjust time...</source>
        <translation>Настроить время...</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
</context>
<context>
    <name>korvel::gui::SourceDialog</name>
    <message>
        <source>Only left channel (mono)</source>
        <translation>Только левый канал (моно)</translation>
    </message>
    <message>
        <source>Select source</source>
        <translation>Выбор источника</translation>
    </message>
    <message>
        <source>Left channel</source>
        <translation>Левый канал</translation>
    </message>
    <message>
        <source>Right channel</source>
        <translation>Правый канал</translation>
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
<context>
    <name>korvel::gui::TimerDialog</name>
    <message>
        <source>Timer Setup</source>
        <translation>Настройка таймера</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Однократно</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Периодически</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>По дням недели</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Блокировка</translation>
    </message>
    <message>
        <source>Ignore record switch</source>
        <translation>Игнорировать переключатель записи</translation>
    </message>
    <message>
        <source>Start date and time</source>
        <translation>Дата и время запуска</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Дата запуска</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Время запуска</translation>
    </message>
    <message>
        <source>Device current time</source>
        <translation>Текущее время устройства</translation>
    </message>
    <message>
        <source>Duration (hh:mm)</source>
        <translation>Продолжительность (чч:мм)</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Минуты</translation>
    </message>
    <message>
        <source>Repetition cycle (dd:hh:mm)</source>
        <translation>Период повтора (дд:чч:мм)</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Дни</translation>
    </message>
    <message>
        <source>Week days</source>
        <translation>Дни недели</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wendesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Воскресенье</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
</context>
<context>
    <name>korvel::gui::VerifySignDlg</name>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Файл:</translation>
    </message>
    <message>
        <source>Choose the file</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>Audio files (*.wav);;All files (*)</source>
        <translation>Аудиофайлы (*.wav);;Все файлы (*)</translation>
    </message>
    <message>
        <source>&amp;Digital sign file:</source>
        <translation>Файл &amp;цифровой подписи:</translation>
    </message>
    <message>
        <source>Choose the digital sign file</source>
        <translation>Выбрать файл цифровой подписи</translation>
    </message>
    <message>
        <source>Sign files (*.dsg)</source>
        <translation>Файлы подписи (*.dsg)</translation>
    </message>
    <message>
        <source>&amp;Public key file:</source>
        <translation>Файл &amp;открытого ключа:</translation>
    </message>
    <message>
        <source>Choose the public key file</source>
        <translation>Выбрать файл открытого ключа</translation>
    </message>
    <message>
        <source>Key files (*.key)</source>
        <translation>Файлы ключей (*.key)</translation>
    </message>
    <message>
        <source>Verify digital sign</source>
        <translation>Проверка цифровой подписи</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>korvel::gui::VoxDialog</name>
    <message>
        <source>Current signal level</source>
        <translation>Текущий уровень сигнала</translation>
    </message>
    <message>
        <source>VOX setting</source>
        <translation>Настройка VOX</translation>
    </message>
    <message>
        <source>VOX threshold</source>
        <translation>Порог VOX</translation>
    </message>
    <message>
        <source>Delay time (seconds)</source>
        <translation>Время задержки (секунды)</translation>
    </message>
    <message>
        <source>Current signal level:</source>
        <translation>Текущий уровень сигнала:</translation>
    </message>
    <message>
        <source>VOX threshold:</source>
        <translation>Порог VOX:</translation>
    </message>
    <message>
        <source>Delay time (seconds):</source>
        <translation>Время задержки (секунды):</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
</context>
<context>
    <name>korvel::gui::WatermarkDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Ход проверки</translation>
    </message>
    <message>
        <source>Fragments</source>
        <translation>Фрагменты</translation>
    </message>
    <message>
        <source>Fragments along the recording</source>
        <translation>Фрагменты по длине записи</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Файл:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Длительность:</translation>
    </message>
</context>
</TS>

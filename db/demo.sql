-- Demo institution for "kovctl init-db --demo": a municipal culture centre with a branch, three months
-- of payroll hours and service composition (September to November 2026), expenses of the same
-- months and the dictionaries they refer to. The two demo users are added by the program.
-- Plain INSERT statements, one a line; every statement ends with a semicolon at the end of its line.

-- Organizations: the institution, its branch and the founder (ksv: code in the consolidated base).
INSERT INTO sprorg (korg, nm, ksv) VALUES (1, 'Муниципальное бюджетное учреждение культуры «Городской дом культуры «Юбилейный» г. Заречный', 4501);
INSERT INTO sprorg (korg, nm, ksv) VALUES (2, 'Филиал МБУК «ГДК «Юбилейный» — Дом культуры п. Луговой', 4502);
INSERT INTO sprorg (korg, nm, ksv) VALUES (3, 'Отдел культуры администрации городского округа Заречный (учредитель)', 4500);

-- Subdivision tree (tn = 0): the main building and the branch at the top, departments below them,
-- studios inside the artistic department.
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (1, 0, 0, 'ГДК «Юбилейный»', 'Городской дом культуры «Юбилейный»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (2, 0, 0, 'Филиал п. Луговой', 'Филиал «Дом культуры п. Луговой»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (3, 1, 0, 'Администрация', 'Администрация');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (4, 1, 0, 'Бухгалтерия', 'Бухгалтерия');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (5, 1, 0, 'Художественно-творческий отдел', 'Художественно-творческий отдел');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (6, 5, 0, 'Хореографическая студия', 'Хореографическая студия «Радуга»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (7, 5, 0, 'Вокально-хоровая студия', 'Вокально-хоровая студия «Камертон»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (8, 5, 0, 'Театральная студия', 'Театральная студия «Маска»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (9, 1, 0, 'Культурно-массовый отдел', 'Культурно-массовый отдел');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (10, 1, 0, 'Кинозал', 'Кинозал «Юбилейный»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (11, 1, 0, 'Методический кабинет', 'Методический кабинет');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (12, 1, 0, 'Хозяйственный отдел', 'Хозяйственный отдел');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (13, 2, 0, 'Библиотека п. Луговой', 'Сельская библиотека п. Луговой');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (14, 2, 0, 'Клубный отдел п. Луговой', 'Клубный отдел Дома культуры п. Луговой');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (15, 2, 0, 'Администрация филиала', 'Администрация филиала п. Луговой');

-- Employees (tn <> 0), each in his subdivision.
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (101, 3, 1001, 'Орлова Т.В.', 'Орлова Татьяна Викторовна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (102, 3, 1002, 'Белов С.Н.', 'Белов Сергей Николаевич');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (103, 3, 1015, 'Захарова Е.А.', 'Захарова Елена Александровна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (104, 3, 1023, 'Миронова О.Ю.', 'Миронова Ольга Юрьевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (105, 4, 1004, 'Гусева Л.М.', 'Гусева Людмила Михайловна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (106, 4, 1031, 'Крылова Н.И.', 'Крылова Наталья Игоревна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (107, 4, 1047, 'Тихонова А.С.', 'Тихонова Анна Сергеевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (108, 5, 1008, 'Воробьёва И.Г.', 'Воробьёва Ирина Геннадьевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (109, 6, 1052, 'Соколова М.Д.', 'Соколова Марина Дмитриевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (110, 6, 1061, 'Лебедев А.В.', 'Лебедев Антон Владимирович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (111, 6, 1064, 'Никитина В.П.', 'Никитина Валентина Петровна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (112, 7, 1019, 'Медведева Ю.О.', 'Медведева Юлия Олеговна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (113, 7, 1072, 'Фролов Д.А.', 'Фролов Дмитрий Алексеевич');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (114, 7, 1078, 'Алексеева К.Р.', 'Алексеева Кристина Романовна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (115, 8, 1036, 'Ковалёв П.С.', 'Ковалёв Павел Сергеевич');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (116, 8, 1083, 'Егорова Д.В.', 'Егорова Дарья Вадимовна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (117, 9, 1011, 'Павлова Г.Н.', 'Павлова Галина Николаевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (118, 9, 1027, 'Семёнов И.К.', 'Семёнов Игорь Константинович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (119, 9, 1044, 'Степанова Е.Б.', 'Степанова Евгения Борисовна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (120, 9, 1058, 'Морозова А.А.', 'Морозова Алина Андреевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (121, 9, 1066, 'Волков Р.Е.', 'Волков Роман Евгеньевич');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (122, 9, 1095, 'Зайцева С.Г.', 'Зайцева Светлана Геннадьевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (123, 9, 1039, 'Козлов В.И.', 'Козлов Вадим Игоревич');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (124, 10, 1041, 'Кузьмин Е.П.', 'Кузьмин Евгений Петрович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (125, 10, 1087, 'Новиков А.Л.', 'Новиков Алексей Леонидович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (126, 10, 1069, 'Попова Р.Ф.', 'Попова Раиса Фёдоровна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (127, 11, 1013, 'Васильева Н.А.', 'Васильева Нина Анатольевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (128, 11, 1075, 'Фёдорова О.В.', 'Фёдорова Оксана Владимировна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (129, 12, 1006, 'Григорьев Н.С.', 'Григорьев Николай Степанович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (130, 12, 1049, 'Сидорова В.М.', 'Сидорова Вера Михайловна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (131, 12, 1055, 'Яковлева Т.П.', 'Яковлева Тамара Петровна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (132, 12, 1096, 'Андреева Л.В.', 'Андреева Любовь Васильевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (133, 12, 1029, 'Макаров Ю.А.', 'Макаров Юрий Александрович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (134, 12, 1033, 'Беляев Г.И.', 'Беляев Геннадий Иванович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (135, 12, 1050, 'Комаров О.Н.', 'Комаров Олег Николаевич');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (136, 12, 1062, 'Ершова З.К.', 'Ершова Зинаида Константиновна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (137, 13, 1017, 'Кузнецова Е.В.', 'Кузнецова Елена Валерьевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (138, 13, 1081, 'Смирнова А.Н.', 'Смирнова Анастасия Николаевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (139, 14, 1022, 'Романов И.В.', 'Романов Илья Викторович');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (140, 14, 1091, 'Дмитриева О.С.', 'Дмитриева Ольга Сергеевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (141, 15, 1003, 'Полякова Н.В.', 'Полякова Нина Владимировна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (142, 15, 1084, 'Жукова М.И.', 'Жукова Мария Ивановна');

-- Positions, with the fixed row 999 for a payroll position that was not found.
INSERT INTO sprkd (kd, nm) VALUES (1, 'Директор');
INSERT INTO sprkd (kd, nm) VALUES (2, 'Заместитель директора');
INSERT INTO sprkd (kd, nm) VALUES (3, 'Главный бухгалтер');
INSERT INTO sprkd (kd, nm) VALUES (4, 'Бухгалтер');
INSERT INTO sprkd (kd, nm) VALUES (5, 'Экономист');
INSERT INTO sprkd (kd, nm) VALUES (6, 'Специалист по кадрам');
INSERT INTO sprkd (kd, nm) VALUES (7, 'Заведующий хозяйством');
INSERT INTO sprkd (kd, nm) VALUES (8, 'Руководитель клубного формирования');
INSERT INTO sprkd (kd, nm) VALUES (9, 'Хормейстер');
INSERT INTO sprkd (kd, nm) VALUES (10, 'Балетмейстер');
INSERT INTO sprkd (kd, nm) VALUES (11, 'Концертмейстер');
INSERT INTO sprkd (kd, nm) VALUES (12, 'Режиссёр массовых мероприятий');
INSERT INTO sprkd (kd, nm) VALUES (13, 'Культорганизатор');
INSERT INTO sprkd (kd, nm) VALUES (14, 'Звукорежиссёр');
INSERT INTO sprkd (kd, nm) VALUES (15, 'Киномеханик');
INSERT INTO sprkd (kd, nm) VALUES (16, 'Библиотекарь');
INSERT INTO sprkd (kd, nm) VALUES (17, 'Методист');
INSERT INTO sprkd (kd, nm) VALUES (18, 'Уборщик служебных помещений');
INSERT INTO sprkd (kd, nm) VALUES (19, 'Сторож');
INSERT INTO sprkd (kd, nm) VALUES (20, 'Рабочий по комплексному обслуживанию здания');
INSERT INTO sprkd (kd, nm) VALUES (21, 'Гардеробщик');
INSERT INTO sprkd (kd, nm) VALUES (22, 'Кассир билетный');
INSERT INTO sprkd (kd, nm) VALUES (23, 'Художник-постановщик');
INSERT INTO sprkd (kd, nm) VALUES (24, 'Заведующий отделом');
INSERT INTO sprkd (kd, nm) VALUES (25, 'Заведующий филиалом');
INSERT INTO sprkd (kd, nm) VALUES (999, 'Не найдена');

-- Calculation services with their registry entry numbers.
INSERT INTO spruslz (usl, nmkl, kodkl) VALUES (1, 'Организация деятельности клубных формирований и формирований самодеятельного народного творчества', '949916О.99.0.ББ78АА00003');
INSERT INTO spruslz (usl, nmkl, kodkl) VALUES (2, 'Организация и проведение культурно-массовых мероприятий', '900400О.99.0.ББ72АА00001');
INSERT INTO spruslz (usl, nmkl, kodkl) VALUES (3, 'Организация показа концертов и концертных программ', '900100О.99.0.ББ70АА00000');
INSERT INTO spruslz (usl, nmkl, kodkl) VALUES (4, 'Показ кинофильмов', '591400О.99.0.ББ85АА00000');
INSERT INTO spruslz (usl, nmkl, kodkl) VALUES (5, 'Библиотечное, библиографическое и информационное обслуживание пользователей библиотеки', '910100О.99.0.ББ83АА00000');
INSERT INTO spruslz (usl, nmkl, kodkl) VALUES (6, 'Методическое обеспечение деятельности клубных учреждений', '900400О.99.0.ББ74АА00000');

-- Payroll services and the calculation service their hours count to (kodz). Two payroll services
-- (1 and 8) feed calculation service 1; paid activity (4) belongs to no calculation service, and an
-- employee whose only service is 4 is left out of the distribution. The fixed rows 100, 101 and 102
-- count to 100 so that the payroll totals do not inflate any service.
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (1, 'Клубные формирования', 'Клубные формирования', '', 4, 1);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (2, 'Массовые мероприятия', 'Массовые мероприятия', '', 4, 2);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (3, 'Концертная деятельность', 'Концертная деятельность', '', 4, 3);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (4, 'Приносящая доход деятельность', '', '', 2, NULL);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (5, 'Кинопоказ', 'Кинопоказ', '', 4, 4);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (6, 'Библиотечное обслуживание', 'Библиотечное обслуживание', '', 4, 5);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (7, 'Методическая работа', 'Методическая работа', '', 4, 6);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (8, 'Студия эстрадного вокала', 'Студия эстрадного вокала', '', 4, 1);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (100, '', '', '', 4, 100);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (101, '', '', '', 4, 100);
INSERT INTO sprusl (usl, nm, nmkl, kodkl, prb, kodz) VALUES (102, '', '', '', 2, 100);

-- ============ September (2026-09): norm 176 hours ============
-- Per employee: hours (core staff by payroll service, non-core staff under 100; 101 is the payroll
-- total, 102 the second time table), the service composition with the month's position (k = 1),
-- and the salary accrual (code 1) by payroll service. The integer column hours is filled
-- as by the initial payroll import; later months are loaded month by month and leave it empty.
-- Орлова Т.В., Директор (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (101, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (101, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-09-01', 1, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-09-01', 2, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-09-01', 3, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-09-01', 5, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-09-01', 6, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-09-01', 7, 1, 1);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 1, 15333.35, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 1, 15333.33, 0);
-- Белов С.Н., Заместитель директора (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (102, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (102, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-09-01', 1, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-09-01', 2, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-09-01', 3, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-09-01', 7, 1, 2);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 2, 18500.00, 0);
-- Захарова Е.А., Специалист по кадрам (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (103, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (103, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-09-01', 1, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-09-01', 2, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-09-01', 3, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-09-01', 5, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-09-01', 6, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-09-01', 7, 1, 6);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 6, 7666.65, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 6, 7666.67, 0);
-- Миронова О.Ю., Экономист (non-core, paid services in the composition are ignored)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (104, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (104, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 1, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 2, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 3, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 4, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 5, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 6, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-09-01', 7, 1, 5);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.58, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 4, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 5, 7428.57, 0);
-- Гусева Л.М., Главный бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (105, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (105, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-09-01', 1, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-09-01', 2, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-09-01', 3, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-09-01', 5, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-09-01', 6, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-09-01', 7, 1, 3);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 3, 13000.00, 0);
-- Крылова Н.И., Бухгалтер (non-core, sick leave)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (106, DATE '2026-09-01', 100, 152, 152);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (106, DATE '2026-09-01', 101, 152, 152);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-09-01', 1, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-09-01', 2, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-09-01', 3, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-09-01', 4, 1, 4);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 4, 9500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 4, 9500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 4, 9500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-09-01', 4, 1, 0, 0, 0, DATE '2026-09-01', 4, 9500.00, 0);
-- Тихонова А.С., Бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (107, DATE '2026-09-01', 100, 132, 132);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (107, DATE '2026-09-01', 101, 132, 132);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-09-01', 5, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-09-01', 6, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-09-01', 7, 1, 4);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 4, 11000.00, 0);
-- Воробьёва И.Г., Заведующий отделом (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-09-01', 1, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-09-01', 3, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (108, DATE '2026-09-01', 1, 1, 24);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (108, DATE '2026-09-01', 3, 1, 24);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (108, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 24, 29000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (108, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 24, 29000.00, 0);
-- Соколова М.Д., Балетмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-09-01', 1, NULL, 132);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-09-01', 3, NULL, 44);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (109, DATE '2026-09-01', 1, 1, 10);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (109, DATE '2026-09-01', 3, 1, 10);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (109, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 10, 36750.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (109, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 10, 12250.00, 0);
-- Лебедев А.В., Балетмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-09-01', 1, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-09-01', 2, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (110, DATE '2026-09-01', 1, 1, 10);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (110, DATE '2026-09-01', 2, 1, 10);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (110, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 10, 39255.68, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (110, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 10, 9744.32, 0);
-- Никитина В.П., Концертмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-09-01', 1, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-09-01', 101, 88, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-09-01', 102, 40, 40);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (111, DATE '2026-09-01', 1, 1, 11);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (111, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 11, 20500.00, 0);
-- Медведева Ю.О., Хормейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-09-01', 1, NULL, 105.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-09-01', 3, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (112, DATE '2026-09-01', 1, 1, 9);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (112, DATE '2026-09-01', 3, 1, 9);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (112, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 9, 28772.73, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (112, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 9, 19227.27, 0);
-- Фролов Д.А., Концертмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-09-01', 1, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-09-01', 3, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (113, DATE '2026-09-01', 1, 1, 11);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (113, DATE '2026-09-01', 3, 1, 11);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (113, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 11, 20500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (113, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 11, 20500.00, 0);
-- Алексеева К.Р., Руководитель клубного формирования (core, the vocal studio counts to service 1)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-09-01', 3, NULL, 53);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-09-01', 8, NULL, 123);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (114, DATE '2026-09-01', 3, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (114, DATE '2026-09-01', 8, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (114, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 8, 12647.73, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (114, DATE '2026-09-01', 8, 1, 0, 0, 0, DATE '2026-09-01', 8, 29352.27, 0);
-- Ковалёв П.С., Руководитель клубного формирования (core, some hours on paid services, mapped to no calculation service)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-09-01', 1, NULL, 123);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-09-01', 2, NULL, 26.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-09-01', 4, NULL, 26.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-09-01', 1, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-09-01', 2, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-09-01', 4, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 8, 29352.28, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 8, 6323.86, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-09-01', 4, 1, 0, 0, 0, DATE '2026-09-01', 8, 6323.86, 0);
-- Егорова Д.В., Художник-постановщик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-09-01', 1, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-09-01', 2, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-09-01', 3, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-09-01', 1, 1, 23);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-09-01', 2, 1, 23);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-09-01', 3, 1, 23);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 23, 18025.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 23, 18025.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 23, 8948.86, 0);
-- Павлова Г.Н., Заведующий отделом (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-09-01', 2, NULL, 123);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-09-01', 7, NULL, 53);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (117, DATE '2026-09-01', 2, 1, 24);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (117, DATE '2026-09-01', 7, 1, 24);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (117, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 24, 40534.09, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (117, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 24, 17465.91, 0);
-- Семёнов И.К., Режиссёр массовых мероприятий (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-09-01', 2, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-09-01', 3, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (118, DATE '2026-09-01', 2, 1, 12);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (118, DATE '2026-09-01', 3, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (118, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 12, 40056.82, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (118, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 12, 9943.18, 0);
-- Степанова Е.Б., Режиссёр массовых мероприятий (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (119, DATE '2026-09-01', 2, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (119, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (119, DATE '2026-09-01', 2, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (119, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 12, 50000.00, 0);
-- Морозова А.А., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-09-01', 2, NULL, 158.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-09-01', 5, NULL, 17.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (120, DATE '2026-09-01', 2, 1, 13);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (120, DATE '2026-09-01', 5, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (120, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 13, 34221.59, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (120, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 13, 3778.41, 0);
-- Волков Р.Е., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (121, DATE '2026-09-01', 2, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (121, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (121, DATE '2026-09-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (121, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 13, 38000.00, 0);
-- Козлов В.И., Звукорежиссёр (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-09-01', 2, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-09-01', 3, NULL, 105.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (123, DATE '2026-09-01', 2, 1, 14);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (123, DATE '2026-09-01', 3, 1, 14);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (123, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 14, 17625.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (123, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 14, 26375.00, 0);
-- Кузьмин Е.П., Киномеханик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (124, DATE '2026-09-01', 5, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (124, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (124, DATE '2026-09-01', 5, 1, 15);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (124, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 15, 36000.00, 0);
-- Новиков А.Л., Киномеханик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-09-01', 5, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-09-01', 101, 88, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-09-01', 102, 24, 24.5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (125, DATE '2026-09-01', 5, 1, 15);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (125, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 15, 18000.00, 0);
-- Попова Р.Ф., Кассир билетный (non-core, paid services only: left out of the distribution)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (126, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (126, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (126, DATE '2026-09-01', 4, 1, 22);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (126, DATE '2026-09-01', 4, 1, 0, 0, 0, DATE '2026-09-01', 22, 27100.00, 0);
-- Васильева Н.А., Методист (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (127, DATE '2026-09-01', 7, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (127, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (127, DATE '2026-09-01', 7, 1, 17);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (127, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 17, 43000.00, 0);
-- Фёдорова О.В., Методист (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-09-01', 1, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-09-01', 7, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (128, DATE '2026-09-01', 1, 1, 17);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (128, DATE '2026-09-01', 7, 1, 17);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (128, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 17, 8551.14, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (128, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 17, 34448.86, 0);
-- Григорьев Н.С., Заведующий хозяйством (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (129, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (129, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-09-01', 1, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-09-01', 2, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-09-01', 3, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-09-01', 5, 1, 7);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 7, 10500.00, 0);
-- Сидорова В.М., Уборщик служебных помещений (non-core, left on 30 September)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (130, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (130, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (130, DATE '2026-09-01', 1, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (130, DATE '2026-09-01', 2, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (130, DATE '2026-09-01', 3, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (130, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 18, 9033.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (130, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 18, 9033.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (130, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 18, 9033.33, 0);
-- Яковлева Т.П., Уборщик служебных помещений (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (131, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (131, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (131, DATE '2026-09-01', 3, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (131, DATE '2026-09-01', 5, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (131, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 18, 13550.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (131, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 18, 13550.00, 0);
-- Макаров Ю.А., Сторож (non-core, shifts)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (133, DATE '2026-09-01', 100, 168, 168);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (133, DATE '2026-09-01', 101, 168, 168);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-09-01', 1, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-09-01', 2, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-09-01', 3, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-09-01', 5, 1, 19);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 19, 6467.03, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 19, 6467.05, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 19, 6467.05, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 19, 6467.05, 0);
-- Беляев Г.И., Сторож (non-core, shifts)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (134, DATE '2026-09-01', 100, 192, 192);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (134, DATE '2026-09-01', 101, 192, 192);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-09-01', 1, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-09-01', 2, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-09-01', 3, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-09-01', 5, 1, 19);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 19, 7390.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 19, 7390.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 19, 7390.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 19, 7390.91, 0);
-- Комаров О.Н., Рабочий по комплексному обслуживанию здания (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (135, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (135, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-09-01', 1, 1, 20);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-09-01', 2, 1, 20);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-09-01', 5, 1, 20);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 20, 9833.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 20, 9833.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-09-01', 5, 1, 0, 0, 0, DATE '2026-09-01', 20, 9833.33, 0);
-- Ершова З.К., Гардеробщик (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (136, DATE '2026-09-01', 100, 88, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (136, DATE '2026-09-01', 101, 88, 88);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (136, DATE '2026-09-01', 2, 1, 21);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (136, DATE '2026-09-01', 3, 1, 21);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (136, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 21, 6775.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (136, DATE '2026-09-01', 3, 1, 0, 0, 0, DATE '2026-09-01', 21, 6775.00, 0);
-- Кузнецова Е.В., Библиотекарь (core, vacation)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (137, DATE '2026-09-01', 6, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (137, DATE '2026-09-01', 101, 88, 88);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (137, DATE '2026-09-01', 6, 1, 16);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (137, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 16, 19500.00, 0);
-- Смирнова А.Н., Библиотекарь (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-09-01', 6, NULL, 149.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-09-01', 7, NULL, 26.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (138, DATE '2026-09-01', 6, 1, 16);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (138, DATE '2026-09-01', 7, 1, 16);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (138, DATE '2026-09-01', 6, 1, 0, 0, 0, DATE '2026-09-01', 16, 33127.84, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (138, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 16, 5872.16, 0);
-- Романов И.В., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-09-01', 1, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-09-01', 2, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (139, DATE '2026-09-01', 1, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (139, DATE '2026-09-01', 2, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (139, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 8, 33647.73, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (139, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 8, 8352.27, 0);
-- Дмитриева О.С., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (140, DATE '2026-09-01', 2, NULL, 132);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (140, DATE '2026-09-01', 101, 132, 132);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (140, DATE '2026-09-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (140, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 13, 28500.00, 0);
-- Полякова Н.В., Заведующий филиалом (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (141, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (141, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-09-01', 1, 1, 25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-09-01', 2, 1, 25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-09-01', 7, 1, 25);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-09-01', 1, 1, 0, 0, 0, DATE '2026-09-01', 25, 17333.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-09-01', 2, 1, 0, 0, 0, DATE '2026-09-01', 25, 17333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 25, 17333.33, 0);
-- Жукова М.И., Уборщик служебных помещений (non-core, one service takes all hours)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (142, DATE '2026-09-01', 100, 176, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (142, DATE '2026-09-01', 101, 176, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (142, DATE '2026-09-01', 7, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (142, DATE '2026-09-01', 7, 1, 0, 0, 0, DATE '2026-09-01', 18, 27100.00, 0);

-- ============ October (2026-10): norm 176 hours ============
-- Per employee: hours (core staff by payroll service, non-core staff under 100; 101 is the payroll
-- total, 102 the second time table), the service composition with the month's position (k = 1),
-- and the salary accrual (code 1) by payroll service.
-- Орлова Т.В., Директор (non-core, vacation)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (101, DATE '2026-10-01', 100, NULL, 96);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (101, DATE '2026-10-01', 101, NULL, 96);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-10-01', 1, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-10-01', 2, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-10-01', 3, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-10-01', 5, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-10-01', 6, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-10-01', 7, 1, 1);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 1, 8363.62, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 1, 8363.64, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 1, 8363.64, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 1, 8363.64, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 1, 8363.64, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 1, 8363.64, 0);
-- Белов С.Н., Заместитель директора (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (102, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (102, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-10-01', 1, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-10-01', 2, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-10-01', 3, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-10-01', 7, 1, 2);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 2, 18500.00, 0);
-- Захарова Е.А., Специалист по кадрам (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (103, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (103, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-10-01', 1, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-10-01', 2, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-10-01', 3, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-10-01', 5, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-10-01', 6, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-10-01', 7, 1, 6);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 6, 7666.65, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 6, 7666.67, 0);
-- Миронова О.Ю., Экономист (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (104, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (104, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 1, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 2, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 3, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 4, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 5, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 6, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-10-01', 7, 1, 5);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.58, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 4, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 5, 7428.57, 0);
-- Гусева Л.М., Главный бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (105, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (105, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-10-01', 1, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-10-01', 2, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-10-01', 3, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-10-01', 5, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-10-01', 6, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-10-01', 7, 1, 3);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 3, 13000.00, 0);
-- Крылова Н.И., Бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (106, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (106, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-10-01', 1, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-10-01', 2, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-10-01', 3, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-10-01', 4, 1, 4);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-10-01', 4, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
-- Тихонова А.С., Бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (107, DATE '2026-10-01', 100, NULL, 132);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (107, DATE '2026-10-01', 101, NULL, 132);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-10-01', 5, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-10-01', 6, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-10-01', 7, 1, 4);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 4, 11000.00, 0);
-- Воробьёва И.Г., Заведующий отделом (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-10-01', 1, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-10-01', 3, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (108, DATE '2026-10-01', 1, 1, 24);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (108, DATE '2026-10-01', 3, 1, 24);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (108, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 24, 29000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (108, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 24, 29000.00, 0);
-- Соколова М.Д., Балетмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-10-01', 1, NULL, 132);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-10-01', 3, NULL, 44);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (109, DATE '2026-10-01', 1, 1, 10);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (109, DATE '2026-10-01', 3, 1, 10);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (109, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 10, 36750.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (109, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 10, 12250.00, 0);
-- Лебедев А.В., Балетмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-10-01', 1, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-10-01', 2, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (110, DATE '2026-10-01', 1, 1, 10);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (110, DATE '2026-10-01', 2, 1, 10);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (110, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 10, 39255.68, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (110, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 10, 9744.32, 0);
-- Никитина В.П., Концертмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-10-01', 1, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-10-01', 101, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-10-01', 102, NULL, 44);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (111, DATE '2026-10-01', 1, 1, 11);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (111, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 11, 20500.00, 0);
-- Медведева Ю.О., Хормейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-10-01', 1, NULL, 105.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-10-01', 3, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (112, DATE '2026-10-01', 1, 1, 9);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (112, DATE '2026-10-01', 3, 1, 9);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (112, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 9, 28772.73, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (112, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 9, 19227.27, 0);
-- Фролов Д.А., Концертмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-10-01', 1, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-10-01', 3, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (113, DATE '2026-10-01', 1, 1, 11);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (113, DATE '2026-10-01', 3, 1, 11);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (113, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 11, 20500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (113, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 11, 20500.00, 0);
-- Алексеева К.Р., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-10-01', 3, NULL, 53);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-10-01', 8, NULL, 123);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (114, DATE '2026-10-01', 3, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (114, DATE '2026-10-01', 8, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (114, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 8, 12647.73, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (114, DATE '2026-10-01', 8, 1, 0, 0, 0, DATE '2026-10-01', 8, 29352.27, 0);
-- Ковалёв П.С., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-10-01', 1, NULL, 123);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-10-01', 2, NULL, 26.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-10-01', 4, NULL, 26.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-10-01', 1, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-10-01', 2, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-10-01', 4, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 8, 29352.28, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 8, 6323.86, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-10-01', 4, 1, 0, 0, 0, DATE '2026-10-01', 8, 6323.86, 0);
-- Егорова Д.В., Художник-постановщик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-10-01', 1, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-10-01', 2, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-10-01', 3, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-10-01', 1, 1, 23);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-10-01', 2, 1, 23);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-10-01', 3, 1, 23);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 23, 18025.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 23, 18025.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 23, 8948.86, 0);
-- Павлова Г.Н., Заведующий отделом (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-10-01', 2, NULL, 123);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-10-01', 7, NULL, 53);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (117, DATE '2026-10-01', 2, 1, 24);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (117, DATE '2026-10-01', 7, 1, 24);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (117, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 24, 40534.09, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (117, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 24, 17465.91, 0);
-- Семёнов И.К., Режиссёр массовых мероприятий (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-10-01', 2, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-10-01', 3, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (118, DATE '2026-10-01', 2, 1, 12);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (118, DATE '2026-10-01', 3, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (118, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 12, 40056.82, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (118, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 12, 9943.18, 0);
-- Степанова Е.Б., Режиссёр массовых мероприятий (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (119, DATE '2026-10-01', 2, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (119, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (119, DATE '2026-10-01', 2, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (119, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 12, 50000.00, 0);
-- Морозова А.А., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-10-01', 2, NULL, 158.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-10-01', 5, NULL, 17.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (120, DATE '2026-10-01', 2, 1, 13);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (120, DATE '2026-10-01', 5, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (120, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 13, 34221.59, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (120, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 13, 3778.41, 0);
-- Волков Р.Е., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (121, DATE '2026-10-01', 2, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (121, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (121, DATE '2026-10-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (121, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 13, 38000.00, 0);
-- Зайцева С.Г., Культорганизатор (core, hired on 12 October)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (122, DATE '2026-10-01', 1, NULL, 60);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (122, DATE '2026-10-01', 2, NULL, 60);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (122, DATE '2026-10-01', 101, NULL, 120);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (122, DATE '2026-10-01', 1, 1, 13);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (122, DATE '2026-10-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (122, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 13, 12954.54, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (122, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 13, 12954.55, 0);
-- Козлов В.И., Звукорежиссёр (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-10-01', 2, NULL, 70.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-10-01', 3, NULL, 105.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (123, DATE '2026-10-01', 2, 1, 14);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (123, DATE '2026-10-01', 3, 1, 14);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (123, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 14, 17625.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (123, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 14, 26375.00, 0);
-- Кузьмин Е.П., Киномеханик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (124, DATE '2026-10-01', 5, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (124, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (124, DATE '2026-10-01', 5, 1, 15);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (124, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 15, 36000.00, 0);
-- Новиков А.Л., Киномеханик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-10-01', 5, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-10-01', 101, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-10-01', 102, NULL, 30);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (125, DATE '2026-10-01', 5, 1, 15);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (125, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 15, 18000.00, 0);
-- Попова Р.Ф., Кассир билетный (non-core, paid services only: left out of the distribution)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (126, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (126, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (126, DATE '2026-10-01', 4, 1, 22);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (126, DATE '2026-10-01', 4, 1, 0, 0, 0, DATE '2026-10-01', 22, 27100.00, 0);
-- Васильева Н.А., Методист (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (127, DATE '2026-10-01', 7, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (127, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (127, DATE '2026-10-01', 7, 1, 17);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (127, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 17, 43000.00, 0);
-- Фёдорова О.В., Методист (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-10-01', 1, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-10-01', 7, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (128, DATE '2026-10-01', 1, 1, 17);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (128, DATE '2026-10-01', 7, 1, 17);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (128, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 17, 8551.14, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (128, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 17, 34448.86, 0);
-- Григорьев Н.С., Заведующий хозяйством (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (129, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (129, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-10-01', 1, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-10-01', 2, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-10-01', 3, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-10-01', 5, 1, 7);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 7, 10500.00, 0);
-- Яковлева Т.П., Уборщик служебных помещений (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (131, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (131, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (131, DATE '2026-10-01', 3, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (131, DATE '2026-10-01', 5, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (131, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 18, 13550.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (131, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 18, 13550.00, 0);
-- Андреева Л.В., position 999, not found in the payroll (non-core, hired on 1 October)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (132, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (132, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (132, DATE '2026-10-01', 1, 1, 999);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (132, DATE '2026-10-01', 2, 1, 999);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (132, DATE '2026-10-01', 3, 1, 999);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (132, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 999, 9033.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (132, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 999, 9033.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (132, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 999, 9033.33, 0);
-- Макаров Ю.А., Сторож (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (133, DATE '2026-10-01', 100, NULL, 192);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (133, DATE '2026-10-01', 101, NULL, 192);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-10-01', 1, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-10-01', 2, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-10-01', 3, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-10-01', 5, 1, 19);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 19, 7390.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 19, 7390.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 19, 7390.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 19, 7390.91, 0);
-- Беляев Г.И., Сторож (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (134, DATE '2026-10-01', 100, NULL, 168);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (134, DATE '2026-10-01', 101, NULL, 168);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-10-01', 1, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-10-01', 2, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-10-01', 3, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-10-01', 5, 1, 19);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 19, 6467.03, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 19, 6467.05, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 19, 6467.05, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 19, 6467.05, 0);
-- Комаров О.Н., Рабочий по комплексному обслуживанию здания (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (135, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (135, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-10-01', 1, 1, 20);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-10-01', 2, 1, 20);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-10-01', 5, 1, 20);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 20, 9833.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 20, 9833.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-10-01', 5, 1, 0, 0, 0, DATE '2026-10-01', 20, 9833.33, 0);
-- Ершова З.К., Гардеробщик (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (136, DATE '2026-10-01', 100, NULL, 88);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (136, DATE '2026-10-01', 101, NULL, 88);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (136, DATE '2026-10-01', 2, 1, 21);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (136, DATE '2026-10-01', 3, 1, 21);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (136, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 21, 6775.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (136, DATE '2026-10-01', 3, 1, 0, 0, 0, DATE '2026-10-01', 21, 6775.00, 0);
-- Кузнецова Е.В., Библиотекарь (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (137, DATE '2026-10-01', 6, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (137, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (137, DATE '2026-10-01', 6, 1, 16);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (137, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 16, 39000.00, 0);
-- Смирнова А.Н., Библиотекарь (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-10-01', 6, NULL, 149.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-10-01', 7, NULL, 26.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (138, DATE '2026-10-01', 6, 1, 16);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (138, DATE '2026-10-01', 7, 1, 16);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (138, DATE '2026-10-01', 6, 1, 0, 0, 0, DATE '2026-10-01', 16, 33127.84, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (138, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 16, 5872.16, 0);
-- Романов И.В., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-10-01', 1, NULL, 141);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-10-01', 2, NULL, 35);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (139, DATE '2026-10-01', 1, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (139, DATE '2026-10-01', 2, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (139, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 8, 33647.73, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (139, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 8, 8352.27, 0);
-- Дмитриева О.С., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (140, DATE '2026-10-01', 2, NULL, 132);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (140, DATE '2026-10-01', 101, NULL, 132);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (140, DATE '2026-10-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (140, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 13, 28500.00, 0);
-- Полякова Н.В., Заведующий филиалом (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (141, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (141, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-10-01', 1, 1, 25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-10-01', 2, 1, 25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-10-01', 7, 1, 25);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-10-01', 1, 1, 0, 0, 0, DATE '2026-10-01', 25, 17333.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-10-01', 2, 1, 0, 0, 0, DATE '2026-10-01', 25, 17333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 25, 17333.33, 0);
-- Жукова М.И., Уборщик служебных помещений (non-core, one service takes all hours)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (142, DATE '2026-10-01', 100, NULL, 176);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (142, DATE '2026-10-01', 101, NULL, 176);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (142, DATE '2026-10-01', 7, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (142, DATE '2026-10-01', 7, 1, 0, 0, 0, DATE '2026-10-01', 18, 27100.00, 0);

-- ============ November (2026-11): norm 159 hours ============
-- Per employee: hours (core staff by payroll service, non-core staff under 100; 101 is the payroll
-- total, 102 the second time table), the service composition with the month's position (k = 1),
-- and the salary accrual (code 1) by payroll service.
-- Орлова Т.В., Директор (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (101, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (101, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-11-01', 1, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-11-01', 2, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-11-01', 3, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-11-01', 5, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-11-01', 6, 1, 1);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (101, DATE '2026-11-01', 7, 1, 1);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 1, 15333.35, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 1, 15333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (101, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 1, 15333.33, 0);
-- Белов С.Н., Заместитель директора (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (102, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (102, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-11-01', 1, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-11-01', 2, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-11-01', 3, 1, 2);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (102, DATE '2026-11-01', 7, 1, 2);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 2, 18500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (102, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 2, 18500.00, 0);
-- Захарова Е.А., Специалист по кадрам (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (103, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (103, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-11-01', 1, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-11-01', 2, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-11-01', 3, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-11-01', 5, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-11-01', 6, 1, 6);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (103, DATE '2026-11-01', 7, 1, 6);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 6, 7666.65, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 6, 7666.67, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (103, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 6, 7666.67, 0);
-- Миронова О.Ю., Экономист (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (104, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (104, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 1, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 2, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 3, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 4, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 5, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 6, 1, 5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (104, DATE '2026-11-01', 7, 1, 5);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.58, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 4, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.57, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (104, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 5, 7428.57, 0);
-- Гусева Л.М., Главный бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (105, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (105, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-11-01', 1, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-11-01', 2, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-11-01', 3, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-11-01', 5, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-11-01', 6, 1, 3);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (105, DATE '2026-11-01', 7, 1, 3);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 3, 13000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (105, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 3, 13000.00, 0);
-- Крылова Н.И., Бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (106, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (106, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-11-01', 1, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-11-01', 2, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-11-01', 3, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (106, DATE '2026-11-01', 4, 1, 4);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (106, DATE '2026-11-01', 4, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
-- Тихонова А.С., Бухгалтер (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (107, DATE '2026-11-01', 100, NULL, 119.25);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (107, DATE '2026-11-01', 101, NULL, 119.25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-11-01', 5, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-11-01', 6, 1, 4);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (107, DATE '2026-11-01', 7, 1, 4);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (107, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 4, 11000.00, 0);
-- Воробьёва И.Г., Заведующий отделом (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-11-01', 1, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-11-01', 3, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (108, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (108, DATE '2026-11-01', 1, 1, 24);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (108, DATE '2026-11-01', 3, 1, 24);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (108, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 24, 29000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (108, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 24, 29000.00, 0);
-- Соколова М.Д., Балетмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-11-01', 1, NULL, 119);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-11-01', 3, NULL, 40);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (109, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (109, DATE '2026-11-01', 1, 1, 10);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (109, DATE '2026-11-01', 3, 1, 10);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (109, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 10, 36672.96, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (109, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 10, 12327.04, 0);
-- Лебедев А.В., Балетмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-11-01', 1, NULL, 127);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-11-01', 2, NULL, 32);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (110, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (110, DATE '2026-11-01', 1, 1, 10);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (110, DATE '2026-11-01', 2, 1, 10);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (110, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 10, 39138.36, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (110, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 10, 9861.64, 0);
-- Никитина В.П., Концертмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-11-01', 1, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-11-01', 101, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (111, DATE '2026-11-01', 102, NULL, 36);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (111, DATE '2026-11-01', 1, 1, 11);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (111, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 11, 20500.00, 0);
-- Медведева Ю.О., Хормейстер (core, sick leave)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-11-01', 1, NULL, 71.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-11-01', 3, NULL, 47.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (112, DATE '2026-11-01', 101, NULL, 119);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (112, DATE '2026-11-01', 1, 1, 9);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (112, DATE '2026-11-01', 3, 1, 9);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (112, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 9, 21584.91, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (112, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 9, 14339.62, 0);
-- Фролов Д.А., Концертмейстер (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-11-01', 1, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-11-01', 3, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (113, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (113, DATE '2026-11-01', 1, 1, 11);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (113, DATE '2026-11-01', 3, 1, 11);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (113, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 11, 20500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (113, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 11, 20500.00, 0);
-- Алексеева К.Р., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-11-01', 3, NULL, 47.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-11-01', 8, NULL, 111.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (114, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (114, DATE '2026-11-01', 3, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (114, DATE '2026-11-01', 8, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (114, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 8, 12547.17, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (114, DATE '2026-11-01', 8, 1, 0, 0, 0, DATE '2026-11-01', 8, 29452.83, 0);
-- Ковалёв П.С., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-11-01', 1, NULL, 111);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-11-01', 2, NULL, 24);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-11-01', 4, NULL, 24);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (115, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-11-01', 1, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-11-01', 2, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (115, DATE '2026-11-01', 4, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 8, 29320.76, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 8, 6339.62, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (115, DATE '2026-11-01', 4, 1, 0, 0, 0, DATE '2026-11-01', 8, 6339.62, 0);
-- Егорова Д.В., Художник-постановщик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-11-01', 1, NULL, 63.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-11-01', 2, NULL, 63.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-11-01', 3, NULL, 32);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (116, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-11-01', 1, 1, 23);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-11-01', 2, 1, 23);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (116, DATE '2026-11-01', 3, 1, 23);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 23, 17971.70, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 23, 17971.70, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (116, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 23, 9056.60, 0);
-- Павлова Г.Н., Заведующий отделом (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-11-01', 2, NULL, 111.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-11-01', 7, NULL, 47.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (117, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (117, DATE '2026-11-01', 2, 1, 24);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (117, DATE '2026-11-01', 7, 1, 24);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (117, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 24, 40672.96, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (117, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 24, 17327.04, 0);
-- Семёнов И.К., Режиссёр массовых мероприятий (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-11-01', 2, NULL, 127);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-11-01', 3, NULL, 32);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (118, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (118, DATE '2026-11-01', 2, 1, 12);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (118, DATE '2026-11-01', 3, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (118, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 12, 39937.11, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (118, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 12, 10062.89, 0);
-- Степанова Е.Б., Режиссёр массовых мероприятий (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (119, DATE '2026-11-01', 2, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (119, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (119, DATE '2026-11-01', 2, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (119, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 12, 50000.00, 0);
-- Морозова А.А., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-11-01', 2, NULL, 143);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-11-01', 5, NULL, 16);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (120, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (120, DATE '2026-11-01', 2, 1, 13);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (120, DATE '2026-11-01', 5, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (120, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 13, 34176.10, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (120, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 13, 3823.90, 0);
-- Волков Р.Е., Режиссёр массовых мероприятий (core, promoted)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (121, DATE '2026-11-01', 2, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (121, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (121, DATE '2026-11-01', 2, 1, 12);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (121, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 12, 50000.00, 0);
-- Зайцева С.Г., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (122, DATE '2026-11-01', 1, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (122, DATE '2026-11-01', 2, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (122, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (122, DATE '2026-11-01', 1, 1, 13);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (122, DATE '2026-11-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (122, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 13, 19000.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (122, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 13, 19000.00, 0);
-- Козлов В.И., Звукорежиссёр (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-11-01', 2, NULL, 63.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-11-01', 3, NULL, 95.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (123, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (123, DATE '2026-11-01', 2, 1, 14);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (123, DATE '2026-11-01', 3, 1, 14);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (123, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 14, 17572.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (123, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 14, 26427.67, 0);
-- Кузьмин Е.П., Киномеханик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (124, DATE '2026-11-01', 5, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (124, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (124, DATE '2026-11-01', 5, 1, 15);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (124, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 15, 36000.00, 0);
-- Новиков А.Л., Киномеханик (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-11-01', 5, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-11-01', 101, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (125, DATE '2026-11-01', 102, NULL, 27.5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (125, DATE '2026-11-01', 5, 1, 15);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (125, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 15, 18000.00, 0);
-- Попова Р.Ф., Кассир билетный (non-core, paid services only: left out of the distribution)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (126, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (126, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (126, DATE '2026-11-01', 4, 1, 22);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (126, DATE '2026-11-01', 4, 1, 0, 0, 0, DATE '2026-11-01', 22, 27100.00, 0);
-- Васильева Н.А., Методист (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (127, DATE '2026-11-01', 7, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (127, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (127, DATE '2026-11-01', 7, 1, 17);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (127, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 17, 43000.00, 0);
-- Фёдорова О.В., Методист (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-11-01', 1, NULL, 32);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-11-01', 7, NULL, 127);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (128, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (128, DATE '2026-11-01', 1, 1, 17);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (128, DATE '2026-11-01', 7, 1, 17);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (128, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 17, 8654.09, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (128, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 17, 34345.91, 0);
-- Григорьев Н.С., Заведующий хозяйством (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (129, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (129, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-11-01', 1, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-11-01', 2, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-11-01', 3, 1, 7);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (129, DATE '2026-11-01', 5, 1, 7);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 7, 10500.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (129, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 7, 10500.00, 0);
-- Яковлева Т.П., Уборщик служебных помещений (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (131, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (131, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (131, DATE '2026-11-01', 3, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (131, DATE '2026-11-01', 5, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (131, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 18, 13550.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (131, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 18, 13550.00, 0);
-- Андреева Л.В., Уборщик служебных помещений (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (132, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (132, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (132, DATE '2026-11-01', 1, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (132, DATE '2026-11-01', 2, 1, 18);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (132, DATE '2026-11-01', 3, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (132, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 18, 9033.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (132, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 18, 9033.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (132, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 18, 9033.33, 0);
-- Макаров Ю.А., Сторож (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (133, DATE '2026-11-01', 100, NULL, 168);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (133, DATE '2026-11-01', 101, NULL, 168);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-11-01', 1, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-11-01', 2, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-11-01', 3, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (133, DATE '2026-11-01', 5, 1, 19);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 19, 7158.49, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 19, 7158.49, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 19, 7158.49, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (133, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 19, 7158.49, 0);
-- Беляев Г.И., Сторож (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (134, DATE '2026-11-01', 100, NULL, 144);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (134, DATE '2026-11-01', 101, NULL, 144);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-11-01', 1, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-11-01', 2, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-11-01', 3, 1, 19);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (134, DATE '2026-11-01', 5, 1, 19);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 19, 6135.85, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 19, 6135.85, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 19, 6135.85, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (134, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 19, 6135.85, 0);
-- Комаров О.Н., Рабочий по комплексному обслуживанию здания (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (135, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (135, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-11-01', 1, 1, 20);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-11-01', 2, 1, 20);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (135, DATE '2026-11-01', 5, 1, 20);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 20, 9833.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 20, 9833.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (135, DATE '2026-11-01', 5, 1, 0, 0, 0, DATE '2026-11-01', 20, 9833.33, 0);
-- Ершова З.К., Гардеробщик (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (136, DATE '2026-11-01', 100, NULL, 79.5);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (136, DATE '2026-11-01', 101, NULL, 79.5);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (136, DATE '2026-11-01', 2, 1, 21);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (136, DATE '2026-11-01', 3, 1, 21);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (136, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 21, 6775.00, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (136, DATE '2026-11-01', 3, 1, 0, 0, 0, DATE '2026-11-01', 21, 6775.00, 0);
-- Кузнецова Е.В., Библиотекарь (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (137, DATE '2026-11-01', 6, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (137, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (137, DATE '2026-11-01', 6, 1, 16);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (137, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 16, 39000.00, 0);
-- Смирнова А.Н., Библиотекарь (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-11-01', 6, NULL, 135);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-11-01', 7, NULL, 24);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (138, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (138, DATE '2026-11-01', 6, 1, 16);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (138, DATE '2026-11-01', 7, 1, 16);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (138, DATE '2026-11-01', 6, 1, 0, 0, 0, DATE '2026-11-01', 16, 33113.21, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (138, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 16, 5886.79, 0);
-- Романов И.В., Руководитель клубного формирования (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-11-01', 1, NULL, 127);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-11-01', 2, NULL, 32);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (139, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (139, DATE '2026-11-01', 1, 1, 8);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (139, DATE '2026-11-01', 2, 1, 8);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (139, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 8, 33547.17, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (139, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 8, 8452.83, 0);
-- Дмитриева О.С., Культорганизатор (core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (140, DATE '2026-11-01', 2, NULL, 119.25);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (140, DATE '2026-11-01', 101, NULL, 119.25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (140, DATE '2026-11-01', 2, 1, 13);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (140, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 13, 28500.00, 0);
-- Полякова Н.В., Заведующий филиалом (non-core)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (141, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (141, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-11-01', 1, 1, 25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-11-01', 2, 1, 25);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (141, DATE '2026-11-01', 7, 1, 25);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-11-01', 1, 1, 0, 0, 0, DATE '2026-11-01', 25, 17333.34, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-11-01', 2, 1, 0, 0, 0, DATE '2026-11-01', 25, 17333.33, 0);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (141, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 25, 17333.33, 0);
-- Жукова М.И., Уборщик служебных помещений (non-core, one service takes all hours)
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (142, DATE '2026-11-01', 100, NULL, 159);
INSERT INTO mtusl (kp, fd, usl, hours, hoursd) VALUES (142, DATE '2026-11-01', 101, NULL, 159);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (142, DATE '2026-11-01', 7, 1, 18);
INSERT INTO zpusl (kp, fd, usl, kod, knu, np, sob, fd1, kd, summa, days) VALUES (142, DATE '2026-11-01', 7, 1, 0, 0, 0, DATE '2026-11-01', 18, 27100.00, 0);

-- ============ Expenses ============
-- Cost services and the calculation service they go to (kodzp): 100 = common cost split by the
-- hours percentages, 0 = left out of the calculation.
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (1, 'Общехозяйственные расходы', 100);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (2, 'Клубные формирования', 1);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (3, 'Культурно-массовые мероприятия', 2);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (4, 'Концертная деятельность', 3);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (5, 'Кинопоказ', 4);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (6, 'Библиотечное обслуживание', 5);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (7, 'Методическая работа', 6);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (8, 'Содержание здания', 100);
INSERT INTO spruslc (kodusl, nm1, kodzp) VALUES (9, 'Приносящая доход деятельность', 0);
-- Budget classification codes and their articles.
INSERT INTO sprkosg (kosg) VALUES (211);
INSERT INTO sprkosg (kosg) VALUES (212);
INSERT INTO sprkosg (kosg) VALUES (213);
INSERT INTO sprkosg (kosg) VALUES (221);
INSERT INTO sprkosg (kosg) VALUES (222);
INSERT INTO sprkosg (kosg) VALUES (223);
INSERT INTO sprkosg (kosg) VALUES (225);
INSERT INTO sprkosg (kosg) VALUES (226);
INSERT INTO sprkosg (kosg) VALUES (310);
INSERT INTO sprkosg (kosg) VALUES (340);
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 211, 'Заработная плата');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 212, 'Прочие несоциальные выплаты персоналу в денежной форме');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 213, 'Начисления на выплаты по оплате труда');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 221, 'Услуги связи');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 222, 'Транспортные услуги');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 223, 'Коммунальные услуги');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 225, 'Работы, услуги по содержанию имущества');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 226, 'Прочие работы, услуги');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 310, 'Увеличение стоимости основных средств');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (1, 340, 'Увеличение стоимости материальных запасов');
INSERT INTO sprst (kodst, kosg, nm1) VALUES (2, 340, 'Увеличение стоимости прочих материальных запасов однократного применения');
-- Units of measure and materials.
INSERT INTO spreiz (keiz, nm) VALUES (1, 'шт');
INSERT INTO spreiz (keiz, nm) VALUES (2, 'пачка');
INSERT INTO spreiz (keiz, nm) VALUES (3, 'л');
INSERT INTO spreiz (keiz, nm) VALUES (4, 'кг');
INSERT INTO spreiz (keiz, nm) VALUES (5, 'м');
INSERT INTO spreiz (keiz, nm) VALUES (6, 'Гкал');
INSERT INTO spreiz (keiz, nm) VALUES (7, 'кВт*ч');
INSERT INTO spreiz (keiz, nm) VALUES (8, 'м3');
INSERT INTO spreiz (keiz, nm) VALUES (9, 'упак');
INSERT INTO spreiz (keiz, nm) VALUES (10, 'набор');
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (1, '00-00000112', 'Бумага офисная А4, 500 листов', 2);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (2, '00-00000245', 'Средство моющее универсальное', 3);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (3, '00-00000318', 'Лампа светодиодная 10 Вт', 1);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (4, '00-00000402', 'Ткань костюмная атлас', 5);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (5, '00-00000417', 'Грим театральный', 10);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (6, '00-00000533', 'Картридж для лазерного принтера', 1);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (7, '00-00000621', 'Сувенирная продукция (призы участникам)', 1);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (8, '00-00000704', 'Тепловая энергия', 6);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (9, '00-00000705', 'Электрическая энергия', 7);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (10, '00-00000706', 'Холодное водоснабжение', 8);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (11, '00-00000810', 'Мешки для мусора 120 л', 9);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (12, '00-00001010', 'Радиосистема вокальная с двумя микрофонами', 1);
INSERT INTO sprtmc (ktmc, kod1c, nm, keiz) VALUES (13, '00-00000415', 'Краска акриловая художественная', 4);
-- Expense lines. kodr: 1 purchases and services, 2 other sources, 3 payroll. kvd 4 (municipal task)
-- takes part in the calculation; kvd 2 (paid activity) and 5 (targeted subsidy) do not.
-- September: payroll (211, 213) by cost service: core staff on their services, non-core staff on
-- general expenses, paid activity under kvd 2.
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 1, 211, 4, 1, 0, 0, 669853.25);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 2, 211, 4, 1, 0, 0, 293707.40);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 3, 211, 4, 1, 0, 0, 291383.52);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 4, 211, 4, 1, 0, 0, 138892.04);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 5, 211, 4, 1, 0, 0, 57778.41);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 6, 211, 4, 1, 0, 0, 52627.84);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 7, 211, 4, 1, 0, 0, 100786.93);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 9, 211, 2, 1, 0, 0, 50352.43);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 1, 213, 4, 1, 0, 0, 202295.68);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 2, 213, 4, 1, 0, 0, 88699.63);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 3, 213, 4, 1, 0, 0, 87997.82);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 4, 213, 4, 1, 0, 0, 41945.40);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 5, 213, 4, 1, 0, 0, 17449.08);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 6, 213, 4, 1, 0, 0, 15893.61);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 7, 213, 4, 1, 0, 0, 30437.65);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 3, 9, 213, 2, 1, 0, 0, 15206.43);
-- September: purchases, utilities and services.
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 1, 221, 4, 1, 0, 0, 6842.17);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 8, 223, 4, 1, 8, 14.62, 43649.47);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 8, 223, 4, 1, 9, 8940, 72592.80);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 5, 223, 4, 1, 9, 1240, 10068.80);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 8, 223, 4, 1, 10, 41.5, 2566.36);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 8, 225, 4, 1, 0, 0, 7500.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 1, 226, 4, 1, 0, 0, 21384.20);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 5, 226, 4, 1, 0, 0, 23500.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 6, 226, 4, 1, 0, 0, 14872.35);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 1, 340, 4, 1, 1, 10, 3450.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 8, 340, 4, 1, 2, 24, 2712.48);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 8, 340, 4, 1, 11, 15, 1335.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 2, 340, 4, 1, 4, 45.5, 13422.50);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-09-01', 1, 3, 340, 4, 2, 7, 40, 9980.00);
-- October: payroll (211, 213) by cost service: core staff on their services, non-core staff on
-- general expenses, paid activity under kvd 2.
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 1, 211, 4, 1, 0, 0, 632535.07);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 2, 211, 4, 1, 0, 0, 306661.94);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 3, 211, 4, 1, 0, 0, 304338.07);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 4, 211, 4, 1, 0, 0, 138892.04);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 5, 211, 4, 1, 0, 0, 57778.41);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 6, 211, 4, 1, 0, 0, 72127.84);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 7, 211, 4, 1, 0, 0, 100786.93);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 9, 211, 2, 1, 0, 0, 51852.43);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 1, 213, 4, 1, 0, 0, 191025.59);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 2, 213, 4, 1, 0, 0, 92611.91);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 3, 213, 4, 1, 0, 0, 91910.10);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 4, 213, 4, 1, 0, 0, 41945.40);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 5, 213, 4, 1, 0, 0, 17449.08);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 6, 213, 4, 1, 0, 0, 21782.61);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 7, 213, 4, 1, 0, 0, 30437.65);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 3, 9, 213, 2, 1, 0, 0, 15659.43);
-- October: purchases, utilities and services.
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 1, 221, 4, 1, 0, 0, 6910.54);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 3, 222, 4, 1, 0, 0, 16500.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 8, 223, 4, 1, 8, 58.31, 174090.34);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 8, 223, 4, 1, 9, 9615, 78073.80);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 5, 223, 4, 1, 9, 1310, 10637.20);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 8, 223, 4, 1, 10, 44, 2720.96);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 8, 225, 4, 1, 0, 0, 39360.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 5, 225, 4, 1, 0, 0, 12400.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 1, 226, 4, 1, 0, 0, 21384.20);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 5, 226, 4, 1, 0, 0, 27850.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 7, 226, 4, 1, 0, 0, 9600.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 9, 226, 2, 1, 0, 0, 5400.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 4, 310, 4, 1, 12, 2, 68400.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 1, 340, 4, 1, 6, 2, 5980.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 8, 340, 4, 1, 2, 20, 2260.40);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 8, 340, 4, 1, 3, 30, 4470.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 2, 340, 4, 1, 5, 6, 8940.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 2, 340, 4, 1, 13, 3.5, 4812.15);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-10-01', 1, 9, 340, 2, 1, 1, 2, 690.00);
-- November: payroll (211, 213) by cost service: core staff on their services, non-core staff on
-- general expenses, paid activity under kvd 2.
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 1, 211, 4, 1, 0, 0, 672098.79);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 2, 211, 4, 1, 0, 0, 305342.78);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 3, 211, 4, 1, 0, 0, 322484.29);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 4, 211, 4, 1, 0, 0, 134260.99);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 5, 211, 4, 1, 0, 0, 57823.90);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 6, 211, 4, 1, 0, 0, 72113.21);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 7, 211, 4, 1, 0, 0, 100559.74);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 9, 211, 2, 1, 0, 0, 51868.19);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 1, 213, 4, 1, 0, 0, 202973.83);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 2, 213, 4, 1, 0, 0, 92213.52);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 3, 213, 4, 1, 0, 0, 97390.26);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 4, 213, 4, 1, 0, 0, 40546.82);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 5, 213, 4, 1, 0, 0, 17462.82);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 6, 213, 4, 1, 0, 0, 21778.19);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 7, 213, 4, 1, 0, 0, 30369.04);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 3, 9, 213, 2, 1, 0, 0, 15664.19);
-- November: purchases, utilities and services.
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 1, 212, 4, 1, 0, 0, 3200.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 1, 221, 4, 1, 0, 0, 6875.90);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 8, 223, 4, 1, 8, 96.84, 289125.50);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 8, 223, 4, 1, 9, 11230, 91187.60);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 5, 223, 4, 1, 9, 1295, 10515.40);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 8, 223, 4, 1, 10, 39.8, 2461.23);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 8, 225, 4, 1, 0, 0, 7500.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 2, 8, 225, 5, 1, 0, 0, 248730.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 1, 226, 4, 1, 0, 0, 21511.75);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 5, 226, 4, 1, 0, 0, 25120.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 3, 226, 4, 1, 0, 0, 18000.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 1, 340, 4, 1, 1, 8, 2816.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 8, 340, 4, 1, 2, 24, 2712.48);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 8, 340, 4, 1, 11, 15, 1335.00);
INSERT INTO zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat, vol, summa) VALUES (DATE '2026-11-01', 1, 3, 340, 4, 2, 7, 80, 19960.00);

-- ============ Employees and subdivisions: the cases the subdivision tree and the staff lists show ============
-- A fourth level (a group inside the choreographic studio) and a subdivision without employees. Орехова
-- joined in November: her month has only the payroll total (101) and no composition yet. Титов is on unpaid
-- leave all November: his composition was carried forward, he has no hours. Neither takes part in the
-- calculation (it reads hours under the services and under 100 only).
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (16, 6, 0, 'Младшая группа', 'Младшая группа хореографической студии «Радуга»');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (17, 2, 0, 'Музейная комната', 'Музейная комната п. Луговой');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (143, 16, 1102, 'Орехова В.А.', 'Орехова Вера Андреевна');
INSERT INTO otzkpn (kp, owner, tn, sname, fname) VALUES (144, 11, 1105, 'Титов С.Р.', 'Титов Семён Романович');
INSERT INTO mtusl (kp, fd, usl, hoursd) VALUES (143, DATE '2026-11-01', 101, 64);
INSERT INTO lsusl (kp, fd, usl, k, kd) VALUES (144, DATE '2026-11-01', 7, 1, 17);
